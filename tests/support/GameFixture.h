#pragma once
// GameFixture: a headless engine for scene-level tests. Each test gets a fresh data
// folder with its own settings store, a seeded random generator, the real asset
// folder, and a capture of the log.
//
//   class MenuTest : public fw::test::GameFixture {};
//   TEST_F(MenuTest, Opens) { LoadScene(1); Seconds(2); EXPECT_TRUE(Find("Canvas/Home")); }
//
// Helpers that act like a player take the program's paths and run frames themselves:
// controls by name (PressControl, HoldControl, ReleaseControl), UI elements by path
// (Click, PressUi, ReleaseUi, DragUi). They must be called between frames. RenderImage
// and RenderPng draw the current state on a real GLES device (SDL's offscreen driver).
//
// Between tests the fixture resets process-wide state (Statics::ResetAll: static
// events' listeners and the parts' registered statics) when it starts and when it
// ends, and each test has its own engine, so singletons' instances of an earlier test
// test false.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"

namespace fw {
class ControlDriver;
class SettingsStore;
}

namespace fw::test {

// The services address tests use: a closed port on this machine, so downloads fail at
// once and nothing leaves the machine.
inline constexpr const char* kOfflineServicesUrl = "http://127.0.0.1:9/";

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr unsigned kSeed = 1234;

  GameFixture();
  ~GameFixture() override;

  // Loads the scene of that build index now (a broken file fails the test).
  void LoadScene(int buildIndex);
  // The build index of a scene file ("scenes/UiTest.json"); -1 (and a failure) when
  // assets/build.json does not list it.
  int BuildIndexOf(const std::string& scenePath);
  void Frames(int n, float frameSeconds = kFrame);
  // Runs frames until `seconds` of game time have passed (unscaled time when the time
  // scale is 0, so a paused game still advances frames; capped at 100000 frames).
  void Seconds(float seconds, float frameSeconds = kFrame);
  // Runs frames until `n` fixed steps have run, each frame one step long in real
  // time (fixedDeltaTime / timeScale). Fails the test at time scale 0, when no fixed
  // step can run.
  void FixedSteps(int n);
  // Runs frames until `done()` holds (checked before the first frame and after each),
  // at most `timeoutSeconds` of unscaled time, so a paused game cannot hang the test.
  // Fails the test naming `what` and returns false on the time-out.
  bool RunUntil(const std::function<bool()>& done, float timeoutSeconds, const std::string& what = "the condition",
                float frameSeconds = kFrame);
  // Opt-in check that a steady frame costs no heap memory: runs `frames` frames and
  // fails the test when they allocate on this thread (every operator new of C++ code;
  // the GL driver's and the worker threads' allocations are not counted), naming how
  // many and the call stacks of the first. Call it once the scene has settled (loaded,
  // its screens shown, their pictures and glyphs made). Returns the count.
  std::uint64_t ExpectSteadyFramesAllocateNothing(int frames = 60, float frameSeconds = kFrame);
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

  // Controls by name (ControlDriver: keys fed for bound names, a writer for the
  // others, as the devices and the on-screen controls do). An unknown name fails the
  // test and returns false.
  // Starts holding and runs one frame, in which the control reads down and held.
  bool HoldControl(const std::string& name);
  // Lets go and runs one frame, in which the control reads up.
  bool ReleaseControl(const std::string& name);
  // Hold, then release: two frames.
  bool PressControl(const std::string& name);
  // Sets an axis through a writer from the next frame on (0 lets go); runs no frame.
  void SetControlAxis(const std::string& name, float value);

  // UI by object path (UiService helpers: the mouse at the element's centre) ---------
  // Each fails the test when the element is missing, not shown or covered by another
  // element, and returns whether the pointer hit it.
  bool Click(const std::string& path);    // two frames
  bool PressUi(const std::string& path);  // one frame
  // Lets the mouse button go over the element ("" : where the mouse is); one frame.
  bool ReleaseUi(const std::string& path = "");
  bool DragUi(const std::string& path, glm::vec2 deltaPixels, int steps = 5);  // steps + 2 frames
  // The text of the Text component on the object at `path`; "" (and a failure) when
  // there is none.
  std::string LabelText(const std::string& path);

  // Pictures ----------------------------------------------------------------------------
  // Draws the current state (no frame runs; the UI is placed again) on a GLES device on
  // SDL's offscreen video driver, at the UI's screen size, and returns the picture.
  // The device is made on first use and kept for the whole test program; the engine
  // goes back to its null device afterwards (so each call uploads the UI's pictures
  // again). Empty image (and a failure) when no GLES 3.0 offscreen context can be made.
  // Its GL context stays current: a test program that also opens windows of its own
  // must close them before the first picture.
  Image RenderImage();
  // RenderImage written as a PNG file; false (and a failure) when it cannot be.
  bool RenderPng(const std::string& file);

  LogCapture& log() { return *log_; }
  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  std::unique_ptr<ControlDriver> controls_;
  std::string dataDir_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fw::test
