#pragma once
// GameFixture: a headless engine for scene-level tests. Each test gets a fresh data
// folder with its own settings store, a seeded random generator, the real asset
// folder, and a capture of the log.
//
//   class MenuTest : public fw::test::GameFixture {};
//   TEST_F(MenuTest, Opens) { LoadScene(1); Seconds(2); EXPECT_TRUE(Find("Canvas/Home")); }
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace fw {
class SettingsStore;
}

namespace fw::test {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr unsigned kSeed = 1234;

  GameFixture();
  ~GameFixture() override;

  // Loads the scene of that build index now (a broken file fails the test).
  void LoadScene(int buildIndex);
  void Frames(int n, float frameSeconds = kFrame);
  // Runs frames until `seconds` of game time have passed (unscaled time when the time
  // scale is 0, so a paused game still advances frames; capped at 100000 frames).
  void Seconds(float seconds, float frameSeconds = kFrame);
  // An active object by path "Root/Child" or name; fails the test when absent.
  GameObject* Find(const std::string& path);
  // The same, or null without failing.
  GameObject* TryFind(const std::string& path);
  template <class T>
  T* FindType(bool includeInactive = true) {
    return GameObject::FindObjectOfType<T>(includeInactive);
  }
  // Reopens the settings store from disk, as a restart of the program would.
  void ReopenSettings();

  LogCapture& log() { return *log_; }
  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  std::string dataDir_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fw::test
