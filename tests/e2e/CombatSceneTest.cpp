// The combat scene: the player with the mission HUD against a squad, headless.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/UIManager.h"
#include "game/player/FPSPlayer.h"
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

  // The game's player drives the HUD's readouts and buttons.
  FPSPlayer* fps = player->GetComponent<FPSPlayer>();
  ASSERT_NE(fps, nullptr);
  auto objectOf = [](const auto& ref) -> const fw::GameObject* { return ref ? ref->gameObject() : nullptr; };
  const std::pair<const fw::GameObject*, const char*> wired[] = {
      {fps->healthUiObj.Get(), "MissionHud/Safe/Health/HealthLabel"},
      {fps->healthUiObjShadow.Get(), "MissionHud/Safe/Health/HealthLabelShadow"},
      {fps->crosshairUiObj.Get(), "MissionHud/Crosshair"},
      {fps->hitmarkerUiObj.Get(), "MissionHud/HitMarker"},
      {objectOf(fps->healthbar), "MissionHud/Safe/Health/HealthBar/Fill"},
      {objectOf(fps->healthText), "MissionHud/Safe/Health/HealthPercent"},
      {objectOf(fps->healthKitText), "MissionHud/Safe/HealthKit/Badge/Count"},
      {objectOf(fps->grenadesKitText), "MissionHud/Safe/Grenade/Badge/Count"},
      {objectOf(fps->autoFireBtn), "MissionHud/Safe/AutoFireButton"},
      {objectOf(fps->targetAssistBtn), "MissionHud/Safe/TargetAssistButton"},
      {objectOf(fps->autoFireTick), "MissionHud/Safe/AutoFireButton/Tick"},
      {objectOf(fps->targetAssistTick), "MissionHud/Safe/TargetAssistButton/Tick"},
      {fps->hungerUiObj.Get(), "MissionHud/Safe/Hunger/HungerLabel"},
      {fps->waveUiObj.Get(), "MissionHud/Safe/WaveLabel"},
      {fps->helpGuiObj.Get(), "MissionHud/Safe/HelpLabel"},
  };
  for (const auto& [object, path] : wired) EXPECT_EQ(PathOf(object), path);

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
  // The aim-assist buttons act on the player by name: target assist (on by default)
  // off, then auto-fire on; the health readout shows the player's share of its maximum.
  EXPECT_EQ(LabelText("MissionHud/Safe/Health/HealthPercent"), "50");
  ASSERT_TRUE(fps->turnTargetAssist);
  ASSERT_TRUE(Click("MissionHud/Safe/TargetAssistButton"));
  EXPECT_FALSE(fps->turnTargetAssist);
  ASSERT_TRUE(Click("MissionHud/Safe/AutoFireButton"));
  EXPECT_TRUE(fps->turnAutoFire);
  EXPECT_TRUE(fps->autoFireTick->gameObject()->activeInHierarchy());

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
