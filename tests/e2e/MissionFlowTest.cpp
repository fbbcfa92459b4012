// One mission played through the real scenes from a fresh data folder, as a player
// would: the splash, the menu, level 1-1 on the campaign map, the briefing, a walk to
// the gift crates and a weapon chosen from the gift panel, the level's target of kills
// (each soldier shot through its body-part zones with the chosen weapon's damage, so the
// enemy damage, the kill event and the tracker are the real ones), the result screen
// with the reward paid, and "Next" to level 1-2 behind the loading panel, with "GState"
// recording 1-1 completed.
#include <cmath>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/core/UIManager.h"
#include "game/mission/CustomCharacterController.h"
#include "game/mission/PlayerWonHandler.h"
#include "game/mission/TargetHandler.h"
#include "game/mission/WeaponBoxGift.h"
#include "game/player/CharacterDamage.h"
#include "game/player/FPSPlayer.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/MapCellComponent.h"
#include "game/ui/MapLevelComponent.h"
#include "game/ui/MapWidget.h"
#include "kit/npc/BodyPartHitZone.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponData.h"
#include "kit/weapons/WeaponInventory.h"
#include "tests/support/GameFixture.h"

namespace {

class MissionFlowTest : public fw::test::GameFixture {
 protected:
  static int ActiveScene() { return fw::SceneManager::GetActiveScene()->buildIndex(); }
  static bool Shown(const fw::GameObject* object) { return object && object->activeInHierarchy(); }
  void Tap(fw::GameObject* element) {
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(fw::ui::UiService::Click(element)) << element->Path() << " cannot be tapped";
  }
  // Shoots `npc` with `damage` a shot through one of its body-part zones (the head's
  // when `head`) from the player, until it dies; returns the shots fired.
  int ShootDown(fw::NPCBrain* npc, float damage, bool head) {
    fw::BodyPartHitZone* zone = nullptr;
    for (auto* z : npc->gameObject()->GetComponentsInChildren<fw::BodyPartHitZone>())
      if ((z->gameObject()->name() == "Head") == head) zone = z;
    EXPECT_NE(zone, nullptr);
    if (!zone) return 0;
    const glm::vec3 from = FPSPlayer::Instance->transform()->position();
    const glm::vec3 dir = glm::normalize(zone->transform()->position() - from);
    int shots = 0;
    fw::Ref<fw::NPCBrain> alive(npc);
    while (alive && !npc->IsDead() && shots < 50) {
      zone->ApplyDamage(damage, dir, from, FPSPlayer::Instance->transform(), true, false, false, nullptr, 2.0f, false);
      ++shots;
      Frames(1);
    }
    return shots;
  }
};

TEST_F(MissionFlowTest, FromTheMapThroughLevelOneToTheResultAndOnToLevelTwo) {
  // Splash, menu, the daily reward closed, the map, level 1-1.
  LoadScene(0);
  Seconds(8.1f);
  ASSERT_EQ(ActiveScene(), 1);
  Frames(2);
  if (DailyRewardWidget::Instance && Shown(DailyRewardWidget::Instance->dailyRewardWidget.Get()))
    Tap(DailyRewardWidget::Instance->backButton->gameObject());
  Tap(HomeWidget::Instance->CompaignButton->gameObject());
  fw::GameObject* content = MapWidget::Instance->mapScrollContent.Get();
  auto* episode1 = content->transform()->GetChild(0)->gameObject()->GetComponent<MapCellComponent>();
  ASSERT_NE(episode1, nullptr);
  if (!Shown(episode1->levelsRow.Get())) Tap(episode1->MapCell->gameObject());
  Tap(episode1->MapLevels[0]->mapLevelButton->gameObject());
  const int coinsBefore = fw::Prefs::GetInt("Coins", 0);
  const ::Level level = GameManager::Instance->episodes[0].levels[0];
  Seconds(2.1f);
  ASSERT_EQ(ActiveScene(), level.levelSceneIndex);
  Frames(2);
  const float missionStart = fw::Time::time();
  ASSERT_TRUE(TargetHandler::Instance);
  EXPECT_EQ(TargetHandler::Instance->target, level.levelTarget);
  ASSERT_TRUE(FPSPlayer::Instance);
  EXPECT_FALSE(Shown(LoadingWidget::Instance->loadingPanel.Get())) << "the player took over from the loading panel";

  // The briefing, then a walk north into the gift crates' trigger: the gift panel opens.
  ASSERT_TRUE(Click("Mission Canvas/PlayerTargetWidgit/Safe/Box/PlayButton"));
  FPSPlayer::Instance->invulnerable = true;  // the soldiers shoot back; this test is about the win
  const UIManager& hub = *UIManager::Instance;
  ASSERT_TRUE(HoldControl("Forward"));
  const bool opened = RunUntil([&] { return Shown(hub.weaponGiftPanel.Get()); }, 10, "the gift panel opening");
  ReleaseControl("Forward");
  ASSERT_TRUE(opened) << "player at " << FPSPlayer::Instance->transform()->position().x << ", "
                      << FPSPlayer::Instance->transform()->position().z;
  auto* gift = hub.weaponGiftPanel->GetComponentInChildren<WeaponBoxGift>();
  ASSERT_NE(gift, nullptr);
  ASSERT_TRUE(Click(gift->gameObject()->Path()));
  auto* inventory = hub.playerWeapons->GetComponent<fw::WeaponInventory>();
  Seconds(1.0f);  // the switch to the chosen weapon
  const int chosen = inventory->currentWeapon;
  EXPECT_EQ(chosen, gift->weaponIndex) << "the chosen gift in hand";
  for (const auto& box : hub.giftBoxes) EXPECT_FALSE(box->activeSelf()) << box->Path() << " hidden after the choice";
  const float damage = inventory->At(chosen)->data->damage;

  // The target's kills, every other one a headshot.
  int kills = 0, headshots = 0;
  while (kills < level.levelTarget) {
    fw::NPCBrain* enemy = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
          for (fw::NPCBrain* b : fw::NPCRegistry::Find()->Npcs)
            if (!b->IsFriendly() && !b->IsDead()) enemy = b;
          return enemy != nullptr;
        },
        30, "a live enemy"));
    const bool head = kills % 2 == 1;
    ShootDown(enemy, damage, head);
    ++kills;
    headshots += head;
    EXPECT_EQ(TargetHandler::Instance->targetAchived, kills);
  }
  EXPECT_EQ(TargetHandler::Instance->headshots, headshots);
  const float timeLeft = static_cast<float>(level.time) - (fw::Time::time() - missionStart);

  // The result screen 2 s later, with the reward paid.
  ASSERT_TRUE(RunUntil([] { return Shown(PlayerWonHandler::Instance->PlayerWonWidgit.Get()); }, 5,
                       "the result screen"));
  const PlayerWonHandler& result = *PlayerWonHandler::Instance;
  EXPECT_EQ(result.PopupTitle->text(), "MISSION COMPLETED");
  EXPECT_EQ(result.NextButtonText->text(), "Next");
  EXPECT_EQ(result.PlayerKillsCountText->text(), std::to_string(kills));
  EXPECT_EQ(result.PlayerHeadshotKillsCountText->text(), std::to_string(headshots));
  const int bonus = CustomCharacterController::instance->totalCoinsPickedUp / 2;
  EXPECT_EQ(result.PlayerBonusKillsCountText->text(), std::to_string(bonus));
  const int timeReward = std::stoi(result.PlayerFinishTimeRewardText->text());
  EXPECT_NEAR(timeReward, std::floor(timeLeft), 1.0) << "the whole seconds left at the target kill";
  const int total = timeReward + 200 * (kills + headshots + bonus);
  EXPECT_EQ(result.PlayerTotalRewardText->text(), std::to_string(total));
  EXPECT_EQ(fw::Prefs::GetInt("Coins", 0), coinsBefore + total);
  EXPECT_EQ(fw::Prefs::GetInt("TotalKills", 0), kills);
  // Its picture (the README's docs/mission-result.png is a copy).
  const fw::Image shot = RenderImage();
  EXPECT_FALSE(shot.IsBlank());
  std::filesystem::create_directories(std::filesystem::path(FW_BINARY_DIR) / "screens");
  EXPECT_TRUE(RenderPng(FW_BINARY_DIR "/screens/mission-result.png"));

  // "Next": level 1-2 behind the loading panel, 1-1 stored as completed.
  Tap(result.NextButton->gameObject());
  EXPECT_TRUE(Shown(LoadingWidget::Instance->loadingPanel.Get()));
  Seconds(2.1f);
  EXPECT_EQ(GameManager::Instance->currentLevel.Id, 1);
  EXPECT_EQ(ActiveScene(), GameManager::Instance->episodes[0].levels[1].levelSceneIndex);
  Frames(2);
  ASSERT_TRUE(TargetHandler::Instance);
  EXPECT_EQ(TargetHandler::Instance->target, GameManager::Instance->episodes[0].levels[1].levelTarget);
  EXPECT_EQ(TargetHandler::Instance->targetAchived, 0) << "a fresh mission";
  const nlohmann::json stored = nlohmann::json::parse(fw::Prefs::GetString("GState", ""));
  EXPECT_TRUE(stored[0]["levels"][0]["isCompleted"].get<bool>());
  EXPECT_TRUE(stored[0]["levels"][1]["isUnlocked"].get<bool>());
  EXPECT_FALSE(stored[0]["levels"][1]["isCompleted"].get<bool>());
}

}  // namespace
