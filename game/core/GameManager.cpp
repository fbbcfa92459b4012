/*
 * Carries campaign progress from start-up through play to storage. Awake copies the built-in list,
 * and OnEnable, which depends on that copy, merges stored progress over it. A reported win then
 * changes the record in `episodes`, moves the current position on through Level and writes the
 * list back. Progress changes go to `episodes` first and the current copies are taken from it
 * afterwards. PlayGame and RestartLevel share one delayed scene-load routine, and a new start
 * cancels the one still waiting.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GStateSerializer.h"
#include "game/core/LoadingWidget.h"
#include "game/core/MissionEvents.h"
#include "game/sdk/LumoAdsManager.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(GameManager);

fw::Ref<GameManager> GameManager::Instance;
fw::Event<> GameManager::OnLevelStarting;

void GameManager::Visit(fw::Archive& a) {
  a("type", type);
  a("episodes", episodes);
  a("unityGameId", unityGameId);
}

void GameManager::RegisterMethods(fw::MethodTable& m) {
  m.Add("RestartLevel", &GameManager::RestartLevel);
  m.Add("NextLevel", &GameManager::NextLevel);
  m.Add("Level", &GameManager::Level);
}

// Lifecycle ---------------------------------------------------------------------------

void GameManager::Awake() {
  const bool duplicate = Instance && Instance.Get() != this;
  if (!duplicate) Instance = this;
  if (duplicate) fw::Object::Destroy(gameObject());
  fw::GameObject::DontDestroyOnLoad(gameObject());
  if (duplicate) return;

  // Must be taken before OnEnable can replace `episodes`: a merge drops built-in levels that the
  // stored text lacks, so a later merge based on `episodes` could not bring them back.
  builtInEpisodes_ = episodes;
  if (IsLevelPosition(0, 0)) {
    currentEpisode = episodes[0];
    currentLevel = episodes[0].levels[0];
  } else {
    fw::Log::Error("GameManager: the campaign has no level at episode 0, level 0");
  }
  if (LumoAdsManager::AdsConfigurationSettled()) {
    InitializeUnityAds();
  } else {
    StartCoroutine(InitializeUnityAdsWhenSettled());
  }
}

void GameManager::OnEnable() {
  MissionEvents::OnPlayerWon.Add(this, [this](int kills, int headshots, float timeRemaining, bool isWon) {
    OnPlayerWonHandler(kills, headshots, timeRemaining, isWon);
  });
  RestoreProgress();
}

void GameManager::OnDisable() { MissionEvents::OnPlayerWon.Remove(this); }

void GameManager::OnApplicationQuit() {
  // A copy still holds its scene's own list, so letting it save would overwrite the real progress.
  if (Instance.Get() == this) SaveProgress();
}

// Progress ----------------------------------------------------------------------------

void GameManager::RestoreProgress() {
  if (!SettingsKeys::GState.IsSet()) return;
  std::vector<Episode> stored;
  std::string error;
  if (!GStateSerializer::Read(SettingsKeys::GState.Get(), stored, error)) {
    fw::Log::Error(std::string("GameManager: stored progress \"") + SettingsKeys::GState.key + "\" not used, " + error +
                   "; playing the built-in campaign");
    return;
  }
  std::vector<Episode> merged = GStateSerializer::Merge(builtInEpisodes_, stored);
  // The text `[]` reads without error yet yields an empty list; adopting it would make
  // IsLevelPosition false everywhere and leave no level to play.
  if (merged.empty()) {
    fw::Log::Error(std::string("GameManager: stored progress \"") + SettingsKeys::GState.key +
                   "\" not used, it holds no episode; playing the built-in campaign");
    return;
  }
  episodes = std::move(merged);
  // The copies made in Awake still carry built-in flags; their positions stay and only the
  // contents are renewed.
  RefreshCurrent();
}

void GameManager::SaveProgress() const { SettingsKeys::GState.Set(GStateSerializer::Write(episodes)); }

float GameManager::GameProgress() const {
  if (episodes.empty()) return 0.0f;
  float sum = 0.0f;
  for (const Episode& e : episodes)
    if (e.isUnlocked) sum += e.PercentageCompleted();
  // Locked episodes add nothing but still count in the divisor: with episodes at 1.0 and 0.5
  // unlocked and a third locked, the result is 1.5 / 3 = 0.5.
  return sum / static_cast<float>(episodes.size());
}

bool GameManager::IsLevelPosition(int episode, int level) const {
  // The episode bounds come first because the last term indexes `episodes` with that number.
  return episode >= 0 && static_cast<size_t>(episode) < episodes.size() && level >= 0 &&
         static_cast<size_t>(level) < episodes[static_cast<size_t>(episode)].levels.size();
}

void GameManager::RefreshCurrent() {
  const int e = currentEpisode.Id;
  if (e < 0 || static_cast<size_t>(e) >= episodes.size()) return;
  currentEpisode = episodes[static_cast<size_t>(e)];
  if (IsLevelPosition(e, currentLevel.Id))
    currentLevel = episodes[static_cast<size_t>(e)].levels[static_cast<size_t>(currentLevel.Id)];
}

// Results and advancing ---------------------------------------------------------------

void GameManager::OnPlayerWonHandler(int /*kills*/, int /*headshots*/, float /*timeRemaining*/, bool isWon) {
  if (!isWon) return;
  const int e = currentEpisode.Id;
  const int l = currentLevel.Id;
  if (!IsLevelPosition(e, l)) {
    fw::Log::Error("GameManager: won level " + std::to_string(l) + " of episode " + std::to_string(e) +
                   " is not in the campaign; progress unchanged");
    return;
  }
  episodes[static_cast<size_t>(e)].levels[static_cast<size_t>(l)].isCompleted = true;
  const size_t next = static_cast<size_t>(e) + 1;
  // Positions count from 0, so `l > 3` starts at the fifth level. Winning level 4 of episode 1
  // opens episode 2 and its level 0, even if episode 1 has more levels; Level() then still moves
  // on to level 5 of episode 1.
  if (l > 3 && e <= 2 && next < episodes.size()) {
    Episode& opened = episodes[next];
    opened.isUnlocked = true;
    if (!opened.levels.empty()) opened.levels[0].isUnlocked = true;
  }
  // Advancing comes before saving so that the unlocks made by Level() are part of the stored text.
  Level();
  SaveProgress();
}

void GameManager::Level() {
  const int e = currentEpisode.Id;
  const int l = currentLevel.Id;
  if (!IsLevelPosition(e, l)) {
    fw::Log::Error("GameManager: level " + std::to_string(l) + " of episode " + std::to_string(e) +
                   " is not in the campaign; nothing to advance from");
    return;
  }
  Episode& current = episodes[static_cast<size_t>(e)];
  const int last = static_cast<int>(current.levels.size()) - 1;
  if (l < last) {
    // With six levels `last` is 5, so a `currentLevel` of 5 stays 5. The type below is written
    // `::Level` because the member function of that name hides it inside this class.
    current.currentLevel = std::min(current.currentLevel + 1, last);
    ::Level& following = current.levels[static_cast<size_t>(l) + 1];
    // Unlock in the list before copying: the two assignments below copy by value and would
    // otherwise keep the old flag.
    following.isUnlocked = true;
    currentLevel = following;
    currentEpisode = current;
    return;
  }
  const size_t nextIndex = static_cast<size_t>(e) + 1;
  // No episode follows, so the refresh only brings flags just set in the list, such as
  // `isCompleted`, into the current copies.
  if (nextIndex >= episodes.size()) {
    // The campaign's last level: it stays current.
    RefreshCurrent();
    return;
  }
  Episode& next = episodes[nextIndex];
  next.isUnlocked = true;
  if (next.levels.empty()) {
    fw::Log::Error("GameManager: episode " + std::to_string(nextIndex) + " has no levels; the current level stays");
    RefreshCurrent();
    return;
  }
  // Relies on the empty check above, since std::clamp needs a lower bound no greater than the
  // upper one. With four levels, a `currentLevel` of 7 becomes 3.
  next.currentLevel = std::clamp(next.currentLevel, 0, static_cast<int>(next.levels.size()) - 1);
  ::Level& resumed = next.levels[static_cast<size_t>(next.currentLevel)];
  resumed.isUnlocked = true;
  currentEpisode = next;
  currentLevel = resumed;
}

// Starting a level --------------------------------------------------------------------

void GameManager::PlayGame(Episode episode, ::Level level) {
  currentEpisode = std::move(episode);
  currentLevel = level;
  // A nonzero id means a start is still in its delay; stopping it prevents two scene loads.
  if (levelStart_) StopCoroutine(levelStart_);
  levelStart_ = StartCoroutine(StartLevel(level.levelSceneIndex));
}

void GameManager::RestartLevel() {
  if (levelStart_) StopCoroutine(levelStart_);
  levelStart_ = StartCoroutine(StartLevel(currentLevel.levelSceneIndex));
}

void GameManager::NextLevel() { RestartLevel(); }

fw::Routine GameManager::StartLevel(int sceneIndex) {
  if (LoadingWidget::Instance) LoadingWidget::Instance->Show();
  OnLevelStarting.Invoke();
  co_await fw::Wait(kLevelLoadDelay);
  // Cleared once the wait is over, so a later start does not try to stop a routine that is no
  // longer pending.
  levelStart_ = 0;
  if (fw::SceneManager::ScenePath(sceneIndex).empty()) {
    fw::Log::Error("GameManager: the level's scene index " + std::to_string(sceneIndex) +
                   " names no scene; returning to the menu");
    sceneIndex = kMenuScene;
  }
  fw::SceneManager::LoadScene(sceneIndex);
}

// Ads ---------------------------------------------------------------------------------

fw::Routine GameManager::InitializeUnityAdsWhenSettled() {
  co_await fw::WaitUntil(&LumoAdsManager::AdsConfigurationSettled);
  InitializeUnityAds();
}

void GameManager::InitializeUnityAds() {
  // The length test also rejects an empty id, for which all_of alone would return true. The lambda
  // takes unsigned char because std::isdigit is undefined for negative values other than EOF.
  const bool wellFormed = unityGameId.size() == 7 &&
                          std::all_of(unityGameId.begin(), unityGameId.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
  if (!wellFormed) {
    fw::Log::Warning("GameManager: unityGameId \"" + unityGameId + "\" is not seven decimal digits");
    return;
  }
  // The UNITY network's SDK, with test mode on. It initialises once per process; a
  // duplicate manager never gets here.
  fw::MarqueeAds::Initialize(unityGameId, true);
}
