#pragma once
// PlayerWonHandler: the result screen of a mission scene (one per scene). It listens
// for the tracker's end-of-mission report (TargetHandler::OnPlayerWon) and for the
// player's death (FPSPlayer::OnPlayerDied), freezes the game (time scale 0), shows
// "MISSION COMPLETED" or "MISSION FAILED" with the kills, headshots, bonus and time
// left, pays the coin reward into "Coins" and adds to "TotalKills" and "HeadshotKills".
//
// Reward: 200 coins (eachKillReward) per kill, per headshot and per bonus point (one
// per two coins picked up in the mission), plus the whole seconds left; a failed
// mission is paid with no time. Example: 10 kills, 4 headshots, 5 coins, 75.9 s left
// give 2000 + 800 + 400 + 75 = 3275 coins.
//
// A mission is settled once: the first report or death shows the screen and pays;
// every later report or death is ignored. A death while the tracker's success report
// is pending (the 2 s after the target kill) is ignored too, so the success arrives
// and no failure screen shows. Each result button has exactly one handler.
//
// Buttons (each plays ButtonClick, sets the time scale back to 1 and goes through
// GotoScene, which shows the loading panel and loads 2 s of game time later):
//   success  "Next" → the current level's scene (GameManager has advanced to the next
//            level), "Back" → the menu (build index 1)
//   failure  "Retry" → the current level's scene again, "Menu" → the menu opening on
//            the weapon shop (GameManager::type = "ShopWidget")
// A level whose levelSceneIndex names no scene is logged and the menu loads instead.
//
// Lifecycle
//   Awake      publishes `Instance` unless a live one exists.
//   OnEnable   hides DoubleRewardButton (when there is one) and PlayerWonWidgit,
//              listens to the report and the death.
//   OnDisable  stops listening; removes every click handler of BackButton and
//              NextButton.
//
// Scene fields: PlayerWonWidgit, NextButton, NextButtonText, BackButton,
// BackButtonText, PopupTitle and the nine count and reward labels must be set (a
// scene without one does not load); DoubleRewardButton and RankingButton may be
// absent. Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PlayerWonHandler : public fw::Behaviour {
 public:
  static fw::Ref<PlayerWonHandler> Instance;
  // Game time, in seconds, between showing the loading panel and loading the scene.
  static constexpr float kSceneLoadDelay = 2.0f;
  static constexpr int kMenuScene = 1;

  fw::Ref<fw::GameObject> PlayerWonWidgit;
  fw::Ref<fw::ui::Button> NextButton;
  fw::Ref<fw::ui::Text> NextButtonText;
  fw::Ref<fw::ui::Button> BackButton;
  fw::Ref<fw::ui::Text> BackButtonText;
  fw::Ref<fw::ui::Button> DoubleRewardButton;
  fw::Ref<fw::ui::Button> RankingButton;
  fw::Ref<fw::ui::Text> PopupTitle;
  fw::Ref<fw::ui::Text> PlayerKillsCountText;
  fw::Ref<fw::ui::Text> PlayerKillsRewardText;
  fw::Ref<fw::ui::Text> PlayerHeadshotKillsCountText;
  fw::Ref<fw::ui::Text> PlayerHeadshotKillsRewardText;
  fw::Ref<fw::ui::Text> PlayerBonusKillsCountText;
  fw::Ref<fw::ui::Text> PlayerBonusKillsRewardText;
  fw::Ref<fw::ui::Text> PlayerFinishTimeText;
  fw::Ref<fw::ui::Text> PlayerFinishTimeRewardText;
  fw::Ref<fw::ui::Text> PlayerTotalRewardText;
  // Coins per kill, per headshot and per bonus point.
  int eachKillReward = 200;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;
  SceneFieldProblem CheckSceneFields() const override;
  static void RegisterMethods(fw::MethodTable& m);

  // Listener of TargetHandler::OnPlayerWon: the success screen, or for a time-out the
  // failure screen with a time of 0.
  void OnPlayerWonHandler(int totalKills, int headshots, float timeRemaining, bool isWon);
  // Listener of the player's death: the failure screen with the tracker's counts.
  void Die();
  // Fills the statistics labels, pays the reward into "Coins", adds to "TotalKills"
  // and "HeadshotKills" and shows the new balance on the top bar.
  void SetStats(int playerKills, int playerHeadshot, int bonus, float time);
  // The success screen's buttons.
  void BackButtonClickListner();
  void NextButtonClickListner();
  // The failure screen's buttons.
  void BackButtonClicked();
  void RestartButtonClicked();
  // Shows the loading panel, waits 2 s of game time and loads the scene.
  fw::Routine GotoScene(int sceneNum);
  // Shows the UNITY network's "video" placement through the ads manager when it has
  // one ready; logs "Show Video Ad", and "Video Not Ready" otherwise. Grants nothing;
  // no code calls it (a scene may bind it to a button).
  void ShowAd();

  // The result screen is up (a report or a death has been settled).
  bool settled() const { return settled_; }

 private:
  void Fail();
  int Bonus() const;
  void Go(int sceneNum);
  static void ClickSound();

  bool settled_ = false;
  fw::RoutineId sceneChange_ = 0;
};
