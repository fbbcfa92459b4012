#pragma once
// GameManager: the one long-lived holder of campaign progress and of the level being
// played. It sits on a root object of the menu scene and survives every later scene
// load; a copy in a reloaded menu scene destroys itself.
//
// Lifecycle
//   Awake      first instance: publish `Instance`, keep the object across loads, remember
//              the scene's campaign as the built-in list, make episode 0 / level 0
//              current, initialise the UNITY ad network (below). A later copy: keep
//              across loads and destroy itself (it gets no OnEnable and saves nothing).
//
// The UNITY network initialises once per process and ignores later calls, so the
// ads manager's set-up with the configured id and test mode must come first. This
// manager's initialisation (unityGameId, test mode on) therefore waits until the ads
// configuration is settled (LumoAdsManager::AdsConfigurationSettled: downloaded,
// the built-in text used, ads disabled, or no ads manager): at once in Awake when it
// already is, otherwise in the first frame after, checked once per frame. No frame
// waits for it.
//   OnEnable   listen to MissionEvents::OnPlayerWon (the mission tracker's
//              TargetHandler::OnPlayerWon); restore progress from "GState".
//   OnDisable  stop listening.
//   OnApplicationQuit   save progress.
//
// Campaign records are always looked up by position:
//   episodes[currentEpisode.Id].levels[currentLevel.Id]
// `currentEpisode` and `currentLevel` are copies of the records at the current
// positions, refreshed whenever this class changes those records; code that changes
// `episodes` directly reads flags from the list, not from the copies.
//
// Restoring: without "GState" the built-in list stays. Stored text that cannot be
// read, or that holds no episode, leaves the built-in list in use and is logged as
// an error; the stored text stays as it is until the next save. Otherwise the stored
// list decides which episodes and levels exist and keeps their progress flags, while
// targets, time limits, scene indices and hint numbers come from the built-in list
// (GStateSerializer::Merge); each episode's `currentLevel` is kept within its levels.
//
// Saving: the whole list under "GState" after every recorded win and at quit.
//
// Main thread only.
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Episode.h"
#include "game/core/Level.h"

class GameManager : public fw::Behaviour {
 public:
  static fw::Ref<GameManager> Instance;

  // Game time, in seconds, between showing the loading panel and loading a level.
  static constexpr float kLevelLoadDelay = 2.0f;
  // Build index of the menu scene, loaded instead of a level whose levelSceneIndex
  // names no scene (the error is logged).
  static constexpr int kMenuScene = 1;

  // Raised when a level starts (the loading panel has just been shown), before the
  // level's scene is loaded; screens above the campaign, such as the top bar, hide
  // themselves on it.
  static fw::Event<> OnLevelStarting;

  // Name of the menu screen to open when the menu scene next starts; empty at first.
  std::string type;
  // The campaign; the scene's built-in list until stored progress replaces it.
  std::vector<Episode> episodes;
  // The level being played or to be played next, and its episode (copies, see above).
  ::Level currentLevel;
  Episode currentEpisode;
  // Game id of the UNITY ad network: seven decimal digits (scene data).
  std::string unityGameId;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Makes `level` and `episode` current and starts the level: shows the loading
  // panel at once and loads `level.levelSceneIndex` 2 s of game time later (not
  // while the time scale is 0). A second start before the load replaces the first.
  void PlayGame(Episode episode, ::Level level);
  // Both start `currentLevel` the same way: after a win it already is the next
  // level, after a loss still the level just played.
  void RestartLevel();
  void NextLevel();
  // Advances `currentLevel` to the level that follows it: the next level of the
  // episode (whose `currentLevel` grows by one, at most to its last position), or
  // after an episode's last level the next episode at its `currentLevel` (clamped
  // into its levels). After the last level of the last episode nothing changes.
  // The new current level and episode are unlocked.
  void Level();
  // Listener of TargetHandler::OnPlayerWon. A loss changes nothing. A win marks the
  // current level completed; a win at level position 4 or later of episode 0, 1 or 2
  // unlocks the next episode and its first level; then advances (Level()) and saves.
  // Kills, headshots and the time left are not used here.
  void OnPlayerWonHandler(int kills, int headshots, float timeRemaining, bool isWon);
  // Sum of PercentageCompleted over the unlocked episodes divided by the number of
  // all episodes (0 without episodes). Cost: one pass over every level.
  float GameProgress() const;

  // Stores the whole list under "GState".
  void SaveProgress() const;

 private:
  fw::Routine StartLevel(int sceneIndex);
  void RestoreProgress();
  // Copies the records at the current positions into currentEpisode / currentLevel.
  void RefreshCurrent();
  bool IsLevelPosition(int episode, int level) const;
  // The UNITY ad network's SDK initialised with `unityGameId` and test mode on.
  // Checks the id's form first.
  void InitializeUnityAds();
  fw::Routine InitializeUnityAdsWhenSettled();

  std::vector<Episode> builtInEpisodes_;  // the scene's campaign, kept for restoring
  fw::RoutineId levelStart_ = 0;
};
