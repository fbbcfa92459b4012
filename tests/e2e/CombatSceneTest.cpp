// The combat scene: the player with the mission HUD against a squad, headless.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/UIManager.h"
#include "kit/fades/LevelLoadFade.h"
#include "kit/fades/PainFade.h"
#include "kit/menu/KitMenu.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "engine/ui/Image.h"
#include "tests/support/GameFixture.h"

namespace {

class CombatScene : public fw::test::GameFixture {};

std::string PathOf(const fw::GameObject* g) { return g ? g->Path() : "(none)"; }

TEST_F(CombatScene, ThePlayerUsesTheHudsOverlaysAndTheFightRunsHeadless) {
  LoadScene(BuildIndexOf("scenes/Combat.json"));
  fw::GameObject* player = Find("Player");
  auto* pain = player->GetComponent<fw::PainFade>();
  auto* fade = player->GetComponent<fw::LevelLoadFade>();
  auto* menu = FindType<fw::KitMenu>();
  ASSERT_TRUE(pain && fade && menu);
  EXPECT_EQ(PathOf(pain->painImage ? pain->painImage->gameObject() : nullptr), "MissionHud/PainOverlay");
  EXPECT_EQ(PathOf(fade->fadeImage ? fade->fadeImage->gameObject() : nullptr), "MissionHud/FadeOverlay");
  EXPECT_EQ(PathOf(menu->menuRoot.Get()), "MissionHud/KitMenu");
  ASSERT_TRUE(UIManager::Instance);
  EXPECT_EQ(PathOf(UIManager::Instance->zoomImage.Get()), "MissionHud/ScopeOverlay");
  EXPECT_EQ(PathOf(UIManager::Instance->weaponGiftPanel.Get()), "MissionHud/WeaponGiftPanel");
  EXPECT_EQ(PathOf(UIManager::Instance->weaponGiftPanelBG.Get()), "MissionHud/WeaponGiftPanelBG");
  EXPECT_EQ(PathOf(UIManager::Instance->onPickupShow.Get()), "MissionHud/Safe/PickupNotice");
  EXPECT_EQ(UIManager::Instance->giftBoxes.size(), 3u);
  EXPECT_EQ(PathOf(UIManager::Instance->playerWeapons.Get()), "Player/Head/Main Camera/Weapon Pivot/Weapons");

  // The level fades in from black through the HUD's overlay.
  Frames(1);
  EXPECT_GT(fade->alpha, 0.5f);
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
  EXPECT_FALSE(fade->fadeImage->gameObject()->activeSelf());

  fw::NPCRegistry* registry = fw::NPCRegistry::Find();
  ASSERT_NE(registry, nullptr);
  int enemies = 0, allies = 0;
  for (const fw::NPCBrain* npc : registry->Npcs) (npc->faction == fw::NPCBrain::kPlayerFaction ? allies : enemies)++;
  EXPECT_EQ(allies, 2);
  EXPECT_GE(enemies, 5);
  // The squad is placed within sight of the player's side: in ten seconds at least one
  // enemy has found a target and fights it.
  bool fighting = false;
  RunUntil(
      [&] {
        for (const fw::NPCBrain* npc : registry->Npcs)
          if (npc->faction != fw::NPCBrain::kPlayerFaction && npc->target &&
              (npc->state == fw::NPCBrain::State::Hunt || npc->state == fw::NPCBrain::State::Attack))
            fighting = true;
        return fighting;
      },
      10.0f, "an enemy fighting");
}

}  // namespace
