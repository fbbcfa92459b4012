/*
 * Settles a mission once, as won or failed, and shows the result panel. Reports arrive from
 * TargetHandler and FPSPlayer; the settled_ flag lets the first accepted one through and drops the
 * rest, which keeps SetStats from paying the reward twice. Both outcomes reuse the same two
 * buttons by swapping their labels and click handlers. Those handlers restore the time scale,
 * which the result set to 0, and leave through Go, which loads the next scene after a short delay.
 */
#include "game/mission/PlayerWonHandler.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/player/FPSPlayer.h"
#include "game/core/LoadingWidget.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/MissionEvents.h"
#include "game/core/SettingsKeys.h"
#include "game/core/Utilities.h"
#include "game/mission/CustomCharacterController.h"
#include "game/mission/TargetHandler.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/ui/TopBarWidget.h"

FW_COMPONENT(PlayerWonHandler);

fw::Ref<PlayerWonHandler> PlayerWonHandler::Instance;

void PlayerWonHandler::Visit(fw::Archive& a) {
  a("PlayerWonWidgit", PlayerWonWidgit);
  a("NextButton", NextButton);
  a("NextButtonText", NextButtonText);
  a("BackButton", BackButton);
  a("BackButtonText", BackButtonText);
  a("DoubleRewardButton", DoubleRewardButton);
  a("RankingButton", RankingButton);
  a("PopupTitle", PopupTitle);
  a("PlayerKillsCountText", PlayerKillsCountText);
  a("PlayerKillsRewardText", PlayerKillsRewardText);
  a("PlayerHeadshotKillsCountText", PlayerHeadshotKillsCountText);
  a("PlayerHeadshotKillsRewardText", PlayerHeadshotKillsRewardText);
  a("PlayerBonusKillsCountText", PlayerBonusKillsCountText);
  a("PlayerBonusKillsRewardText", PlayerBonusKillsRewardText);
  a("PlayerFinishTimeText", PlayerFinishTimeText);
  a("PlayerFinishTimeRewardText", PlayerFinishTimeRewardText);
  a("PlayerTotalRewardText", PlayerTotalRewardText);
  a("eachKillReward", eachKillReward);
}

fw::Component::SceneFieldProblem PlayerWonHandler::CheckSceneFields() const {
  if (!PlayerWonWidgit) return {"PlayerWonWidgit", "the result panel's root object"};
  if (!NextButton) return {"NextButton", "a button (\"Next\" or \"Retry\")"};
  if (!NextButtonText) return {"NextButtonText", "a text label (the Next button's)"};
  if (!BackButton) return {"BackButton", "a button (\"Back\" or \"Menu\")"};
  if (!BackButtonText) return {"BackButtonText", "a text label (the Back button's)"};
  if (!PopupTitle) return {"PopupTitle", "a text label (the result's title)"};
  // Pairs each field name with a pointer to its label, so the loop can name the first one that is
  // absent.
  const std::pair<const char*, const fw::Ref<fw::ui::Text>*> labels[] = {
      {"PlayerKillsCountText", &PlayerKillsCountText},
      {"PlayerKillsRewardText", &PlayerKillsRewardText},
      {"PlayerHeadshotKillsCountText", &PlayerHeadshotKillsCountText},
      {"PlayerHeadshotKillsRewardText", &PlayerHeadshotKillsRewardText},
      {"PlayerBonusKillsCountText", &PlayerBonusKillsCountText},
      {"PlayerBonusKillsRewardText", &PlayerBonusKillsRewardText},
      {"PlayerFinishTimeText", &PlayerFinishTimeText},
      {"PlayerFinishTimeRewardText", &PlayerFinishTimeRewardText},
      {"PlayerTotalRewardText", &PlayerTotalRewardText},
  };
  for (const auto& [field, label] : labels)
    if (!*label) return {field, "a text label of the result panel"};
  return {};
}

void PlayerWonHandler::RegisterMethods(fw::MethodTable& m) {
  m.Add("Die", &PlayerWonHandler::Die);
  m.Add("BackButtonClickListner", &PlayerWonHandler::BackButtonClickListner);
  m.Add("NextButtonClickListner", &PlayerWonHandler::NextButtonClickListner);
  m.Add("BackButtonClicked", &PlayerWonHandler::BackButtonClicked);
  m.Add("RestartButtonClicked", &PlayerWonHandler::RestartButtonClicked);
  m.Add("ShowAd", &PlayerWonHandler::ShowAd);
}

// Lifecycle ---------------------------------------------------------------------------

void PlayerWonHandler::Awake() {
  // The first live handler keeps the slot; a later one does not replace it.
  if (!Instance) Instance = this;
}

void PlayerWonHandler::OnEnable() {
  // This button is optional: CheckSceneFields does not ask for it, hence the test.
  if (DoubleRewardButton) DoubleRewardButton->gameObject()->SetActive(false);
  // Registered under `this`, the key by which OnDisable removes it again.
  TargetHandler::OnPlayerWon.Add(this, [this](int kills, int headshots, float timeRemaining, bool isWon) {
    OnPlayerWonHandler(kills, headshots, timeRemaining, isWon);
  });
  FPSPlayer::OnPlayerDied.Add(this, [this] { Die(); });
  if (PlayerWonWidgit) PlayerWonWidgit->SetActive(false);
}

void PlayerWonHandler::OnDisable() {
  TargetHandler::OnPlayerWon.Remove(this);
  if (BackButton) BackButton->onClick.RemoveAllListeners();
  if (NextButton) NextButton->onClick.RemoveAllListeners();
  FPSPlayer::OnPlayerDied.Remove(this);
}

void PlayerWonHandler::OnDestroy() { FPSPlayer::OnPlayerDied.Remove(this); }

// Results -----------------------------------------------------------------------------

int PlayerWonHandler::Bonus() const {
  // Integer division drops an odd coin: 5 coins give a bonus of 2. Without a hub the bonus is 0.
  const CustomCharacterController* hub = CustomCharacterController::instance.Get();
  return hub ? hub->totalCoinsPickedUp / 2 : 0;
}

void PlayerWonHandler::OnPlayerWonHandler(int totalKills, int headshots, float timeRemaining, bool isWon) {
  // A report that comes after the mission was settled, for example a win after a death, changes
  // nothing.
  if (settled_) return;
  if (!isWon) {
    fw::Time::set_timeScale(0.0f);
    // The reported numbers are not passed on; Fail reads kills and headshots from the tracker
    // itself, so a death and a failed report show their result the same way.
    Fail();
    return;
  }
  settled_ = true;
  fw::Time::set_timeScale(0.0f);
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayBGMusic(SoundType::LevelComplete);
  if (NextButtonText) NextButtonText->set_text("Next");
  if (BackButtonText) BackButtonText->set_text("Back");
  if (PopupTitle) PopupTitle->set_text("MISSION COMPLETED");
  // Replacing rather than adding matters because Fail binds other actions to these same buttons,
  // and one press must run only one of them.
  if (BackButton) BackButton->onClick.ReplaceListeners(this, [this] { BackButtonClickListner(); });
  if (NextButton) NextButton->onClick.ReplaceListeners(this, [this] { NextButtonClickListner(); });
  SetStats(totalKills, headshots, Bonus(), timeRemaining);
  if (PlayerWonWidgit) PlayerWonWidgit->SetActive(true);
}

void PlayerWonHandler::Die() {
  if (settled_) return;
  // The target was reached: its success report is on its way and settles the mission.
  if (TargetHandler::Instance && TargetHandler::Instance->successPending()) return;
  Fail();
}

void PlayerWonHandler::Fail() {
  // Set here and not in the callers, so that Die and a failed report both close the mission.
  settled_ = true;
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayBGMusic(SoundType::Levelfailed);
  fw::Time::set_timeScale(0.0f);
  if (PopupTitle) PopupTitle->set_text("MISSION FAILED");
  if (NextButtonText) NextButtonText->set_text("Retry");
  if (BackButtonText) BackButtonText->set_text("Menu");
  const TargetHandler* tracker = TargetHandler::Instance.Get();
  // The time is passed as 0, so a failure earns no time reward, yet kills, headshots and bonus are
  // still paid. Without a tracker both counts are 0.
  SetStats(tracker ? tracker->targetAchived : 0, tracker ? tracker->headshots : 0, Bonus(), 0.0f);
  if (BackButton) BackButton->onClick.ReplaceListeners(this, [this] { BackButtonClicked(); });
  if (NextButton) NextButton->onClick.ReplaceListeners(this, [this] { RestartButtonClicked(); });
  if (PlayerWonWidgit) PlayerWonWidgit->SetActive(true);
}

void PlayerWonHandler::SetStats(int playerKills, int playerHeadshot, int bonus, float time) {
  // Adds to the stored lifetime totals, so each call counts. It must run once per mission, which
  // settled_ ensures.
  SettingsKeys::TotalKills.Set(SettingsKeys::TotalKills.Get() + playerKills);
  SettingsKeys::HeadshotKills.Set(SettingsKeys::HeadshotKills.Get() + playerHeadshot);

  auto show = [](const fw::Ref<fw::ui::Text>& label, std::string text) {
    if (label) label->set_text(std::move(text));
  };
  show(PlayerKillsCountText, std::to_string(playerKills));
  show(PlayerHeadshotKillsCountText, std::to_string(playerHeadshot));
  show(PlayerBonusKillsCountText, std::to_string(bonus));
  show(PlayerFinishTimeText, Utilities::FloatToTime(time, "#00:00"));

  const int timeReward = static_cast<int>(time);  // whole seconds, cut toward zero
  show(PlayerKillsRewardText, std::to_string(playerKills * eachKillReward));
  show(PlayerHeadshotKillsRewardText, std::to_string(playerHeadshot * eachKillReward));
  show(PlayerBonusKillsRewardText, std::to_string(bonus * eachKillReward));
  show(PlayerFinishTimeRewardText, std::to_string(timeReward));

  // Headshots are paid on top of kills. With eachKillReward at 10, 8 kills, 3 headshots, bonus 2
  // and 42.7 s left give 42 + 10 * (8 + 3 + 2) = 172.
  const int total = timeReward + eachKillReward * (playerKills + playerHeadshot + bonus);
  show(PlayerTotalRewardText, std::to_string(total));
  SettingsKeys::Coins.Set(SettingsKeys::Coins.Get() + total);

  // Comes after Coins is stored, so a balance read from the settings during this refresh already
  // includes the reward.
  if (TopBarWidget* bar = TopBarWidget::Instance.Get()) {
    bar->OnEnable();
    bar->Show();
    bar->Refresh();
  }
}

// Buttons -----------------------------------------------------------------------------

void PlayerWonHandler::ClickSound() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
}

void PlayerWonHandler::NextButtonClickListner() {
  ClickSound();
  fw::Time::set_timeScale(1.0f);
  // Without a GameManager there is no current level to load, so the button leads to the menu.
  Go(GameManager::Instance ? GameManager::Instance->currentLevel.levelSceneIndex : kMenuScene);
}

void PlayerWonHandler::BackButtonClickListner() {
  ClickSound();
  if (PlayerWonWidgit) PlayerWonWidgit->SetActive(false);
  fw::Time::set_timeScale(1.0f);
  Go(kMenuScene);
}

void PlayerWonHandler::RestartButtonClicked() {
  ClickSound();
  fw::Time::set_timeScale(1.0f);
  Go(GameManager::Instance ? GameManager::Instance->currentLevel.levelSceneIndex : kMenuScene);
}

void PlayerWonHandler::BackButtonClicked() {
  ClickSound();
  // Written before the scene change begins. Without a GameManager this is skipped and the menu is
  // loaded all the same.
  if (GameManager::Instance) GameManager::Instance->type = "ShopWidget";
  fw::Time::set_timeScale(1.0f);
  Go(kMenuScene);
}

void PlayerWonHandler::Go(int sceneNum) {
  // A second press before the load replaces the first.
  if (sceneChange_) StopCoroutine(sceneChange_);
  // The id is kept so that another press can stop this routine while it is still waiting.
  sceneChange_ = StartCoroutine(GotoScene(sceneNum));
}

fw::Routine PlayerWonHandler::GotoScene(int sceneNum) {
  if (LoadingWidget::Instance) LoadingWidget::Instance->Show();
  co_await fw::Wait(kSceneLoadDelay);
  // The wait is over, so the id is cleared; a later Go then does not try to stop a routine that is
  // already loading.
  sceneChange_ = 0;
  // An index without a scene is replaced by the menu's, so the player is not left on the frozen
  // result panel.
  if (fw::SceneManager::ScenePath(sceneNum).empty()) {
    fw::Log::Error("PlayerWonHandler: no scene has build index " + std::to_string(sceneNum) +
                   "; returning to the menu");
    sceneNum = kMenuScene;
  }
  fw::SceneManager::LoadScene(sceneNum);
}

void PlayerWonHandler::ShowAd() {
  fw::Log::Info("Show Video Ad");
  LumoAdsManager* ads = LumoAdsManager::Instance();
  // An absent ads manager and an interstitial that did not show end in the same log line; the null
  // test must come first.
  if (!ads || !ads->ShowUnityInterstitial()) fw::Log::Info("Video Not Ready");
}
