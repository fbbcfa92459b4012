#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Time.h"
#include "engine/prefs/DataPaths.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/system/Random.h"

#ifndef FW_SOURCE_DIR
#define FW_SOURCE_DIR "."
#endif

namespace fw::test {
namespace {
int g_counter = 0;
}

GameFixture::GameFixture() {
  Log::SetTerminal(std::getenv("FW_TEST_LOG") != nullptr);
  log_ = std::make_unique<LogCapture>();
  dataDir_ = (std::filesystem::temp_directory_path() /
              ("fw-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++)))
                 .string();
  std::filesystem::remove_all(dataDir_);
  DataPaths::SetDataDirOverride(dataDir_);
  std::string error;
  store_ = SettingsStore::Open(DataPaths::SettingsPath(), &error);
  if (!store_) ADD_FAILURE() << error;
  Prefs::Install(store_.get());
  Random::InitState(kSeed);
  Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  engine_ = std::make_unique<Engine>();
}

GameFixture::~GameFixture() {
  engine_.reset();
  Prefs::Install(nullptr);
  store_.reset();
  DataPaths::SetDataDirOverride("");
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
  log_.reset();
  Log::SetTerminal(true);
}

void GameFixture::LoadScene(int buildIndex) {
  try {
    engine_->LoadSceneNow(buildIndex);
  } catch (const DataError& e) {
    FAIL() << e.what();
  }
}

void GameFixture::Frames(int n, float frameSeconds) {
  for (int i = 0; i < n && !engine_->quitRequested(); ++i) engine_->Step(frameSeconds);
}

void GameFixture::Seconds(float seconds, float frameSeconds) {
  double gameEnd = Time::timeAsDouble() + seconds - 1e-6;
  double realEnd = Time::unscaledTimeAsDouble() + seconds - 1e-6;
  for (int i = 0; i < 100000 && !engine_->quitRequested(); ++i) {
    bool paused = Time::timeScale() == 0.0f;
    if (!paused && Time::timeAsDouble() >= gameEnd) break;
    if (paused && Time::unscaledTimeAsDouble() >= realEnd) break;
    engine_->Step(frameSeconds);
  }
}

GameObject* GameFixture::TryFind(const std::string& path) { return GameObject::Find(path); }

GameObject* GameFixture::Find(const std::string& path) {
  GameObject* g = GameObject::Find(path);
  if (!g) ADD_FAILURE() << "no active object " << path;
  return g;
}

void GameFixture::ReopenSettings() {
  Prefs::Install(nullptr);
  store_.reset();
  std::string error;
  store_ = SettingsStore::Open(DataPaths::SettingsPath(), &error);
  if (!store_) ADD_FAILURE() << error;
  Prefs::Install(store_.get());
}

}  // namespace fw::test
