// The combat scene: the player with the mission HUD against a squad, headless.
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/SettingsKeys.h"
#include "game/core/UIManager.h"
#include "game/player/FPSPlayer.h"
#include "game/player/MinimapCamera.h"
#include "game/player/MinimapSystem.h"
#include "game/ui/PausePopupWidget.h"
#include "kit/fades/LevelLoadFade.h"
#include "kit/fades/PainFade.h"
#include "kit/menu/KitMenu.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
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
  ASSERT_EQ(UIManager::Instance->giftBoxes.size(), 1u);
  EXPECT_EQ(PathOf(UIManager::Instance->giftBoxes[0].Get()), "Gift Box");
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

  // The pause button pauses through the pop-up, whose resume button resumes; the kit
  // menu opens on its control and closes from its own resume button.
  ASSERT_TRUE(PausePopupWidget::Instance);
  ASSERT_TRUE(Click("MissionHud/Safe/Pause"));
  EXPECT_TRUE(PausePopupWidget::Instance->pausePopupWidget->activeInHierarchy());
  EXPECT_EQ(fw::Time::timeScale(), 0.0f);
  ASSERT_TRUE(Click(PausePopupWidget::Instance->ReportButton->gameObject()->Path()));
  EXPECT_FALSE(PausePopupWidget::Instance->pausePopupWidget->activeInHierarchy());
  EXPECT_EQ(fw::Time::timeScale(), 1.0f);
  ASSERT_TRUE(PressControl("Main Menu"));
  EXPECT_TRUE(menu->menuRoot->activeInHierarchy());
  EXPECT_EQ(fw::Time::timeScale(), 0.0f);
  ASSERT_TRUE(Click("MissionHud/KitMenu/Safe/Box/ResumeButton"));
  Frames(1);
  EXPECT_FALSE(menu->menuRoot->activeInHierarchy());
  EXPECT_EQ(fw::Time::timeScale(), 1.0f);

  // Standing at the gift box opens the weapon-gift panel over the controls and hides
  // the crosshair; its close button closes it.
  fw::GameObject* panel = UIManager::Instance->weaponGiftPanel.Get();
  const glm::vec3 start = player->transform()->position();
  player->transform()->set_position(Find("Gift Box")->transform()->position() + glm::vec3(0, 0.05f, 0));
  ASSERT_TRUE(RunUntil([&] { return panel->activeSelf(); }, 1.0f, "the gift panel"));
  EXPECT_TRUE(UIManager::Instance->weaponGiftPanelBG->activeSelf());
  EXPECT_FALSE(fps->crosshairUiObj->activeSelf());
  ASSERT_TRUE(Click("MissionHud/WeaponGiftPanel/Safe/Box/CloseButton"));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(fps->crosshairUiObj->activeSelf());
  player->transform()->set_position(start);

  // The health-kit button asks the player's input for an injection: one kit used (its
  // count on the button), full health two seconds later.
  Seconds(1.0f);  // the weapon inventory takes actions from two seconds into the level
  ASSERT_EQ(fps->healthKit, 3);
  ASSERT_TRUE(Click("MissionHud/Safe/HealthKit"));
  ASSERT_TRUE(RunUntil([&] { return fps->healthKit == 2; }, 1.0f, "a health kit used"));
  EXPECT_EQ(LabelText("MissionHud/Safe/HealthKit/Badge/Count"), "2");
  EXPECT_TRUE(RunUntil([&] { return fps->hitPoints == fps->maximumHitPoints; }, 3.0f, "full health"));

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

namespace {

class CombatSceneGameType : public fw::test::GameFixture {};

TEST_F(CombatSceneGameType, TheWaveLabelsShowOnlyInTheWaveGameType) {
  for (const int gameType : {0, 1, 2}) {
    SCOPED_TRACE(gameType);
    SettingsKeys::GameType.Set(gameType);
    LoadScene(BuildIndexOf("scenes/Combat.json"));
    Frames(2);
    for (const char* label : {"WaveLabel", "WaveLabelShadow", "WarmupLabel", "WarmupLabelShadow"})
      EXPECT_EQ(TryFind(std::string("MissionHud/Safe/") + label) != nullptr, gameType == 2) << label;
    EXPECT_TRUE(TryFind("MissionHud/Safe/HelpLabel")) << "the help line shows in every game type";
  }
}

}  // namespace

namespace {

class CombatSceneMap : public fw::test::GameFixture {};

TEST_F(CombatSceneMap, TheMapTurnsWithTheViewNotTheBodysPitch) {
  SettingsKeys::TargetAssist.Set(0);  // only the mouse turns the view
  LoadScene(BuildIndexOf("scenes/Combat.json"));
  Frames(2);
  auto* map = FindType<MinimapSystem>();
  auto* mapCamera = FindType<MinimapCamera>();
  fw::Transform* head = Find("Player/Head")->transform();
  ASSERT_TRUE(map && mapCamera);
  const float startYaw = head->eulerAngles().y;
  const glm::vec3 eye = head->position();
  const glm::vec3 ahead = eye + head->forward() * 20.0f;
  EXPECT_NEAR(map->ConvertPosition(ahead).x, 0.0f, 0.5f) << "straight ahead is the map's up";
  // 300 pixels right and 100 down: 90 degrees of yaw and 30 of pitch down.
  fw::Input::Feed(fw::Input::MakeMouseMotion({940, 460}, {300, 100}));
  Seconds(1.0f);
  const float yaw = head->eulerAngles().y;
  ASSERT_NEAR(std::fabs(yaw - startYaw), 90.0f, 1.0f) << "the view turned";
  EXPECT_NEAR(mapCamera->transform()->eulerAngles().y, yaw, 1.0f) << "the map camera turns with the view";
  EXPECT_LT(map->ConvertPosition(ahead).x, -15.0f) << "what was ahead is on the map's left after a right turn";
  // Looking down does not fold the map: 20 m ahead on the ground is 20 m up the map.
  glm::vec3 level = head->forward();
  level.y = 0.0f;
  const glm::vec3 onGround = eye + glm::normalize(level) * 20.0f;
  EXPECT_NEAR(map->ConvertPosition(onGround).x, 0.0f, 0.5f);
  EXPECT_NEAR(map->ConvertPosition(onGround).y, 20.0f, 0.5f);
}

}  // namespace
