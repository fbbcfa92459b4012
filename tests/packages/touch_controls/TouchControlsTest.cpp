/*
 * Tests how TouchControls turns keyboard, controller, mouse and touch input into named buttons and
 * axes, and how InputBindings reads those names from JSON. Most tests feed platform events or
 * write through SetButton and SetAxis, step the engine one frame, and then read the result back
 * through the static getters. The rest compare the shipped bindings file with the built-in ones
 * and start engines on broken files. The asset root, the terminal log switch and the current
 * engine are shared by the whole process, so the fixtures set them before use and set them back in
 * their destructors.
 */
#include "packages/touch_controls/TouchControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace fw {
namespace {

// The smoothing numbers below depend on this step: at 3 units per second one frame moves an axis
// by 3 / 60 = 0.05.
constexpr float kFrame = 1.0f / 60.0f;

// A headless engine with the shipped assets; input goes in as platform events, the
// way the window loop feeds it.
class TouchControlsTest : public ::testing::Test {
 protected:
  // The root has to point at the shipped assets before the engine and Instance() exist, because
  // the bindings are read from under it at start-up.
  TouchControlsTest() {
    Log::SetTerminal(false);
    previousRoot_ = Assets::Root();
    Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    engine_ = std::make_unique<Engine>();
    TouchControls::Instance();  // as the program does at start
  }
  // Members are destroyed only after this body, so the explicit reset is what ends the engine
  // while the asset root is still the one it started with.
  ~TouchControlsTest() override {
    engine_.reset();
    Assets::SetRoot(previousRoot_);
    Log::SetTerminal(true);
  }

  static void Key(const char* name, bool down) { Input::Feed(Input::MakeKey(name, down)); }
  static void Pad(const char* button, bool down) { Input::Feed(Input::MakeGamepadButton(0, button, down)); }
  static void Stick(const char* axis, float value) { Input::Feed(Input::MakeGamepadAxis(0, axis, value)); }
  void Frame() { engine_->Step(kFrame); }
  TouchControls& controls() { return TouchControls::Instance(); }

  // Declared ahead of engine_, so it is already capturing when the constructor body starts the
  // engine. A test that counts entries therefore counts start-up messages as well.
  LogCapture log_;
  std::string previousRoot_;
  std::unique_ptr<Engine> engine_;
};

// The rows share one engine and run in order, so each starts from the state the row before it
// left. The edges belong to the merged state of all sources: a second source joining gives no new
// "down", and "up" comes only when the last one lets go.
TEST_F(TouchControlsTest, ButtonEdgesFollowEverySourceOfTheName) {
  // "Jump" is bound to the space key and the controller's a button; an on-screen
  // button writes it too.
  const int touchButton = 0;
  // The three flags are what must be read after the single frame that follows `before`. A null
  // `before` means a frame without new input.
  struct Step {
    const char* what;
    std::function<void(TouchControls&)> before;
    bool held, down, up;
  };
  const std::vector<Step> steps = {
      {"idle", nullptr, false, false, false},
      {"space pressed", [](TouchControls&) { Key("space", true); }, true, true, false},
      {"space still held", nullptr, true, false, false},
      {"pad a joins", [](TouchControls&) { Pad("a", true); }, true, false, false},
      {"space released, pad a holds", [](TouchControls&) { Key("space", false); }, true, false, false},
      {"pad a released", [](TouchControls&) { Pad("a", false); }, false, false, true},
      {"the frame after the release", nullptr, false, false, false},
      {"touch button down", [&](TouchControls& c) { c.SetButton(&touchButton, "Jump", true); }, true, true, false},
      {"touch button up", [&](TouchControls& c) { c.SetButton(&touchButton, "Jump", false); }, false, false, true},
      {"tap within one frame (key)", [](TouchControls&) {
         // Press and release both arrive before one step. The tap must still read as held and down
         // in that frame, with "up" one frame later; taking only the final state would lose it.
         Key("space", true);
         Key("space", false);
       },
       true, true, false},
      {"after the key tap", nullptr, false, false, true},
      {"tap within one frame (touch)",
       [&](TouchControls& c) {
         // The same rule for a direct writer: true then false before the step still yields one
         // held frame.
         c.SetButton(&touchButton, "Jump", true);
         c.SetButton(&touchButton, "Jump", false);
       },
       true, true, false},
      {"after the touch tap", nullptr, false, false, true},
      {"idle again", nullptr, false, false, false},
  };
  for (const Step& s : steps) {
    if (s.before) s.before(controls());
    Frame();
    EXPECT_EQ(TouchControls::GetButton("Jump"), s.held) << s.what;
    EXPECT_EQ(TouchControls::GetButtonDown("Jump"), s.down) << s.what;
    EXPECT_EQ(TouchControls::GetButtonUp("Jump"), s.up) << s.what;
  }
}

// Writers are told apart by address, not by value: left and right both hold 0 yet count as two
// owners. ReleaseAll drops the hold of the owner it is given, so "Fire" has no "up" edge until
// right lets go too.
TEST_F(TouchControlsTest, ReleasingOneOfTwoTouchWritersKeepsTheButtonHeld) {
  const int left = 0, right = 0;
  controls().SetButton(&left, "Fire", true);
  controls().SetButton(&right, "Fire", true);
  Frame();
  controls().ReleaseAll(&left);
  Frame();
  EXPECT_TRUE(TouchControls::GetButton("Fire"));
  EXPECT_FALSE(TouchControls::GetButtonUp("Fire"));
  controls().SetButton(&right, "Fire", false);
  Frame();
  EXPECT_FALSE(TouchControls::GetButton("Fire"));
  EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
}

// The raw axis jumps to its target in one frame while the smoothed one moves toward it at a
// limited rate, so the checks bound the smoothed value instead of fixing it exactly until it has
// had time to settle.
TEST_F(TouchControlsTest, SmoothedAxisFollowsTheRawOneOverSimulatedTime) {
  // "Horizontal": d/a, 3 units per second toward the key, 3 back, snapping on reversal.
  Key("d", true);
  Frame();
  EXPECT_EQ(TouchControls::GetAxisRaw("Horizontal"), 1.0f);
  float previous = TouchControls::GetAxis("Horizontal");
  EXPECT_LT(previous, 1.0f);
  // With the first frame this makes 11 steps of 0.05, or 0.55, which is inside the 0.06 tolerance
  // around 0.5.
  for (int i = 0; i < 10; ++i) {  // 1/6 s: about half way
    Frame();
    EXPECT_GT(TouchControls::GetAxis("Horizontal"), previous);
    previous = TouchControls::GetAxis("Horizontal");
  }
  EXPECT_NEAR(previous, 0.5f, 0.06f);
  // A quarter second allows 0.75 more, which would pass 1; the exact check needs the value to stop
  // at the raw one.
  engine_->RunFor(0.25f, kFrame);
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), 1.0f);

  // Reversal: snaps to 0, then heads for −1.
  Key("d", false);
  // Release and press go into the same frame, so the raw axis goes from 1 to -1 with no frame at 0
  // between them. Without the snap the smoothed value would be 1 - 0.05 = 0.95 and fail the next
  // bounds; with it, the value is between -0.1 and 0.
  Key("a", true);
  Frame();
  EXPECT_EQ(TouchControls::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_LE(TouchControls::GetAxis("Horizontal"), 0.0f);
  EXPECT_GT(TouchControls::GetAxis("Horizontal"), -0.1f);
  // 0.4 s is worth 1.2 units, enough to cover the whole way from 0 to -1.
  engine_->RunFor(0.4f, kFrame);
  EXPECT_FLOAT_EQ(TouchControls::GetAxis("Horizontal"), -1.0f);

  // Release: back to 0 at the gravity rate.
  Key("a", false);
  Frame();
  EXPECT_EQ(TouchControls::GetAxisRaw("Horizontal"), 0.0f);
  // One frame of gravity takes -1 to about -0.95, so a release that snapped straight to 0 would
  // fail here.
  EXPECT_LT(TouchControls::GetAxis("Horizontal"), -0.9f);
  // The 1.2 units available exceed the 0.95 left. The exact comparison with 0 means the value must
  // land on zero and not swing past it.
  engine_->RunFor(0.4f, kFrame);
  EXPECT_EQ(TouchControls::GetAxis("Horizontal"), 0.0f);
}

TEST_F(TouchControlsTest, DeviceAxesGiveTheirSignsAndScales) {
  struct Case {
    const char* what;
    // `reset` puts the device back to rest, so that a held button or pushed stick does not leak
    // into the next row.
    PlatformEvent event, reset;
    const char* name;
    float raw;
  };
  // Device y grows downward but the axes count up as positive, so lefty -0.8 reads 0.8 and righty
  // 0.6 reads -0.6. Mouse motion is scaled by 0.1: 10 to the right gives 1.0, and 20 down gives
  // -2.0.
  const Case cases[] = {
      {"right trigger", Input::MakeGamepadAxis(0, "righttrigger", 0.7f), Input::MakeGamepadAxis(0, "righttrigger", 0),
       "Xbox R Trigger", 0.7f},
      {"left trigger", Input::MakeGamepadAxis(0, "lefttrigger", 0.3f), Input::MakeGamepadAxis(0, "lefttrigger", 0),
       "Xbox L Trigger", 0.3f},
      {"pad right", Input::MakeGamepadButton(0, "dpright", true), Input::MakeGamepadButton(0, "dpright", false),
       "Xbox Dpad X", 1.0f},
      {"pad left", Input::MakeGamepadButton(0, "dpleft", true), Input::MakeGamepadButton(0, "dpleft", false),
       "Xbox Dpad X", -1.0f},
      {"pad up", Input::MakeGamepadButton(0, "dpup", true), Input::MakeGamepadButton(0, "dpup", false),
       "Xbox Dpad Y", 1.0f},
      {"pad down", Input::MakeGamepadButton(0, "dpdown", true), Input::MakeGamepadButton(0, "dpdown", false),
       "Xbox Dpad Y", -1.0f},
      {"left stick pushed away", Input::MakeGamepadAxis(0, "lefty", -0.8f), Input::MakeGamepadAxis(0, "lefty", 0),
       "Joystick Move Y", 0.8f},
      {"left stick right", Input::MakeGamepadAxis(0, "leftx", 0.4f), Input::MakeGamepadAxis(0, "leftx", 0),
       "Joystick Move X", 0.4f},
      {"right stick down", Input::MakeGamepadAxis(0, "righty", 0.6f), Input::MakeGamepadAxis(0, "righty", 0),
       "Joystick Look Y", -0.6f},
      {"right stick right", Input::MakeGamepadAxis(0, "rightx", 0.5f), Input::MakeGamepadAxis(0, "rightx", 0),
       "Joystick Look X", 0.5f},
      {"mouse right", Input::MakeMouseMotion({110, 100}, {10, 0}), PlatformEvent{}, "Mouse X", 1.0f},
      {"mouse down the screen", Input::MakeMouseMotion({100, 120}, {0, 20}), PlatformEvent{}, "Mouse Y", -2.0f},
      {"wheel away", Input::MakeMouseWheel({0, 1}), PlatformEvent{}, "Mouse Scroll Wheel", 0.1f},
  };
  for (const Case& c : cases) {
    Input::Feed(c.event);
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw(c.name), c.raw) << c.what;
    // Equality in the very first frame rules out smoothing, which would have moved the value only
    // part of the way.
    EXPECT_FLOAT_EQ(TouchControls::GetAxis(c.name), c.raw) << c.what << " (not smoothed)";
    // Quit marks a row that has nothing to reset. The mouse rows pass an empty event, since their
    // values must fall to 0 without one.
    if (c.reset.type != PlatformEventType::Quit) Input::Feed(c.reset);
    Frame();  // Mouse motion and wheel count for one frame only.
    EXPECT_EQ(TouchControls::GetAxisRaw(c.name), 0.0f) << c.what << " afterwards";
  }
}

TEST_F(TouchControlsTest, AxisSourcesMergeByLargestMagnitude) {
  const int touchStick = 0;
  Stick("leftx", -0.6f);
  controls().SetAxis(&touchStick, "Joystick Move X", 0.3f);
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Joystick Move X"), -0.6f);
  controls().SetAxis(&touchStick, "Joystick Move X", 0.9f);
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Joystick Move X"), 0.9f);
  Key("d", true);  // a held key beats the stick on the legacy axis
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Horizontal"), 1.0f);
  // The stick was never moved back, so once the touch writer's 0.9 is gone its -0.6 shows again.
  controls().ReleaseAll(&touchStick);
  Frame();
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Joystick Move X"), -0.6f);
}

// Every name the player's input reader asks for, and the legacy keyboard axes.
const char* const kProgramNames[] = {
    "Left", "Right", "Forward", "Back", "Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y",
    "Mouse X", "Mouse Y", "Xbox R Trigger", "Xbox L Trigger", "Fire", "Zoom", "Xbox Dpad X", "Xbox Dpad Y",
    "Mouse Scroll Wheel", "Reload", "Fire Mode", "Jump", "Crouch", "Prone", "Lean Left", "Lean Right", "Use",
    "Toggle Camera", "Throw Grenade", "Melee Attack", "Toggle Flashlight", "Holster Weapon", "Drop Weapon",
    "Bullet Time", "Toggle Deadzone Aiming", "Help", "Main Menu", "Pause", "Select Next Weapon",
    "Select Previous Weapon", "Select Next Grenade", "Select Weapon 1", "Select Weapon 2", "Select Weapon 3",
    "Select Weapon 4", "Select Weapon 5", "Select Weapon 6", "Select Weapon 7", "Select Weapon 8", "Select Weapon 9",
    "Select Weapon 0", "Health Injection", "Horizontal", "Vertical",
};

// Runs without the fixture and so without an engine: the file is parsed directly first, then
// through the loader.
TEST(TouchControlsBindings, ShippedFileBindsEveryProgramName) {
  const std::string path = std::string(FW_SOURCE_DIR) + "/assets/input/bindings.json";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  const nlohmann::json file = nlohmann::json::parse(in);
  std::set<std::string> bound;
  for (const auto& control : file.at("controls")) {
    // A control counts as bound only if at least one of its input lists exists and is not empty; a
    // bare name is not enough. contains() has to come first, because operator[] on a const json
    // object requires the key to be present.
    bool hasInput = false;
    for (const char* kind : {"keys", "negativeKeys", "mouseButtons", "padButtons", "negativePadButtons", "padAxes",
                             "mouseAxes"})
      hasInput = hasInput || (control.contains(kind) && !control[kind].empty());
    if (hasInput) bound.insert(control.at("name").get<std::string>());
  }
  for (const char* name : kProgramNames) EXPECT_TRUE(bound.count(name)) << name << " has no input";

  // The file passes the loader's checks and matches the built-in fallback.
  const std::string previous = Assets::Root();
  // The root is switched only around the load. EXPECT_NO_THROW catches a loader exception, so the
  // line that restores the root still runs when loading fails.
  Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  InputBindings shipped;
  EXPECT_NO_THROW(shipped = InputBindings::Load(InputBindings::kAssetPath));
  Assets::SetRoot(previous);
  // A change to the shipped file must be made in the built-in bindings too, or this fails.
  EXPECT_TRUE(shipped == InputBindings::Defaults()) << "the built-in bindings differ from the shipped file";
}

// Points the asset root at a temporary directory in which each test writes, or removes, its own
// bindings file.
class BrokenBindingsTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running at the same time out of each other's
  // files. The old root is saved in the initializer list, before the body replaces it.
  BrokenBindingsTest()
      : root_(std::filesystem::temp_directory_path() / ("fw-bindings-" + std::to_string(::getpid()))),
        previous_(Assets::Root()) {
    std::filesystem::create_directories(root_ / "input");
    Assets::SetRoot(root_.string());
    Log::SetTerminal(false);
  }
  ~BrokenBindingsTest() override {
    Log::SetTerminal(true);
    Assets::SetRoot(previous_);
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Opening truncates what the last case wrote, and the temporary stream closes at the end of the
  // statement, so the file is complete before an engine reads it.
  void WriteBindings(const std::string& text) { std::ofstream(root_ / "input" / "bindings.json") << text; }

  std::filesystem::path root_;
  std::string previous_;
};

// Nested(2) gives "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Writes C0 to C(count - 1) and then C5 again, so count must be above 5 for a repeat. The repeat
// sits at index count, which is why 100000 controls give the path /controls/100000/name.
std::string ManyControlsThenARepeat(int count) {
  std::string text = "{\"controls\": [";
  for (int i = 0; i < count; ++i) text += "{\"name\": \"C" + std::to_string(i) + "\"},";
  return text + "{\"name\": \"C5\"}]}";
}

// Whatever is wrong with the file, start-up must log a single error naming the file and the place,
// and then use the complete built-in set, not the part that happened to parse.
TEST_F(BrokenBindingsTest, FallsBackToBuiltInBindingsWithOneError) {
  struct Case {
    // No value means the file is missing altogether.
    std::optional<std::string> text;
    const char* path;  // the JSON path the error names
  };
  const std::string deep = "{\"controls\": [{\"name\": \"Deep\", \"keys\": " + Nested(200000) + "}]}";
  // The outer object, the controls array and the control object are three levels; 62 more make 65,
  // one past the limit of 64.
  const std::string justTooDeep = "{\"controls\": [{\"name\": \"Deep\", \"keys\": " + Nested(62) + "}]}";
  const Case cases[] = {
      // Refused before anything recursive walks it: no stack overflow, one message.
      {deep, "at most 64 levels of nested arrays and objects"},
      {justTooDeep, "/controls/0/keys/0/0/0/0"},
      // 100,000 controls: the repeated name is found by a look-up, not a scan of all.
      {ManyControlsThenARepeat(100000), "/controls/100000/name"},
      {"{\"controls\": [", "at /:"},
      {"[]", "at /:"},
      {"{}", "/controls"},
      {"{\"controls\": {}}", "/controls"},
      {"{\"controls\": [{\"name\": \"Jump\", \"keys\": [\"spacebar\"]}]}", "/controls/0/keys/0"},
      {"{\"controls\": [{\"name\": \"Jump\", \"keys\": \"space\"}]}", "/controls/0/keys"},
      {"{\"controls\": [{\"name\": \"Jump\"}, {\"name\": \"Fire\", \"padButtons\": [\"triangle\"]}]}",
       "/controls/1/padButtons/0"},
      {"{\"controls\": [{\"name\": \"X\", \"padAxes\": [{\"axis\": \"leftx\", \"scale\": \"big\"}]}]}",
       "/controls/0/padAxes/0/scale"},
      {"{\"controls\": [{\"name\": \"Jump\"}, {\"name\": \"Jump\"}]}", "/controls/1/name"},
      {"{\"controls\": [{\"name\": \"Jump\", \"button\": \"space\"}]}", "/controls/0/button"},
      {"{\"controls\": [{\"name\": \"Fire\", \"mouseButtons\": [\"left\"], \"gravity\": -1}]}",
       "/controls/0/gravity"},
      {std::nullopt, "an existing file"},
  };
  for (const Case& c : cases) {
    if (c.text) {
      WriteBindings(*c.text);
    } else {
      std::filesystem::remove(root_ / "input" / "bindings.json");
    }
    // Capturing starts before the engine is built, so the one expected entry comes from start-up.
    // A new engine for each row makes the bindings load again.
    LogCapture log;
    Engine engine;
    TouchControls& controls = TouchControls::Instance();
    // ASSERT, because the lines below index the first entry. The failure text is cut to 200
    // characters since some rows are hundreds of thousands long.
    ASSERT_EQ(log.Entries().size(), 1u) << (c.text ? c.text->substr(0, 200) : "missing file");
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("input/bindings.json")) << log.Entries()[0].text;
    EXPECT_TRUE(log.Contains(c.path)) << log.Entries()[0].text;
    EXPECT_TRUE(controls.bindings() == InputBindings::Defaults()) << c.path;
    // Equal bindings alone would not show that they are in use, so a real key press is sent
    // through them.
    Input::Feed(Input::MakeKey("space", true));
    engine.Step(kFrame);
    EXPECT_TRUE(TouchControls::GetButtonDown("Jump")) << c.path;
  }
}

// Fifteen reads over three frames may log only one warning. Space is held throughout, so a read
// that fell through to "Jump" would return true and be noticed.
TEST_F(TouchControlsTest, UnknownNameReadsReleasedAndWarnsOnce) {
  Key("space", true);
  Frame();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(TouchControls::GetButton("Jetpack"));
    EXPECT_FALSE(TouchControls::GetButtonDown("Jetpack"));
    EXPECT_FALSE(TouchControls::GetButtonUp("Jetpack"));
    EXPECT_EQ(TouchControls::GetAxis("Jetpack"), 0.0f);
    EXPECT_EQ(TouchControls::GetAxisRaw("Jetpack"), 0.0f);
    Frame();
  }
  EXPECT_EQ(log_.Count("\"Jetpack\""), 1);
  EXPECT_EQ(log_.Entries().size(), 1u);
  EXPECT_EQ(log_.Entries()[0].level, LogLevel::Warning);
  // A name a writer has used is known from then on.
  const int owner = 0;
  // Writing registers the name, even though no binding mentions it.
  controls().SetButton(&owner, "Jetpack", true);
  Frame();
  EXPECT_TRUE(TouchControls::GetButtonDown("Jetpack"));
}

// Uses no fixture, since that would create an engine. The first check stops the test if an earlier
// one left its engine current.
TEST(TouchControlsFacade, ReadsReleasedWithoutAnEngine) {
  ASSERT_FALSE(Engine::HasCurrent());
  EXPECT_FALSE(TouchControls::GetButton("Fire"));
  EXPECT_EQ(TouchControls::GetAxisRaw("Mouse X"), 0.0f);
  TouchControls::SetPointerLock(true);  // nothing to forward to; must not crash
}

// No frame is stepped here: the hooks must run inside the setter calls, in call order. The state
// read at the end is that of the last call of each kind.
TEST_F(TouchControlsTest, PointerLockAndCursorGoToTheProgramsHooks) {
  std::vector<std::string> calls;
  controls().SetPointerLockHook([&](bool on) { calls.push_back(on ? "lock" : "unlock"); });
  controls().SetCursorVisibleHook([&](bool on) { calls.push_back(on ? "show" : "hide"); });
  TouchControls::SetPointerLock(true);
  TouchControls::SetCursorVisible(false);
  TouchControls::SetPointerLock(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"lock", "hide", "unlock"}));
  EXPECT_FALSE(controls().pointerLocked());
  EXPECT_FALSE(controls().cursorVisible());
}

}  // namespace
}  // namespace fw
