/*
 * Drives input the way a platform would: events are built with the Make functions, queued with
 * Feed, applied by the next Engine step and then read through the static queries. The tests pin
 * down the frame in which each press or release shows, how events that fall within one frame are
 * merged or spread out, and when per-frame state is cleared. Each test makes its Engine first,
 * because the input state belongs to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"

namespace fw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One pressable control of each device, with its three readings.
struct Control {
  std::string name;
  // Builds the event for a press (true) or a release (false) without feeding it.
  std::function<PlatformEvent(bool down)> make;
  // Query the live state on every call, so one Control can be sampled after each step.
  std::function<bool()> held, down, up;
};

// Key names match whatever their case: the press is made as "w" and the down query asks for "W".
// The gamepad queries are called both with controller 0 and with no controller given, and must see
// the same press.
std::vector<Control> Controls() {
  return {
      {"key w", [](bool d) { return Input::MakeKey("w", d); }, [] { return Input::GetKey("w"); },
       [] { return Input::GetKeyDown("W"); }, [] { return Input::GetKeyUp("w"); }},
      {"left mouse button", [](bool d) { return Input::MakeMouseButton(kMouseLeft, d, {10, 20}); },
       [] { return Input::GetMouseButton(kMouseLeft); }, [] { return Input::GetMouseButtonDown(kMouseLeft); },
       [] { return Input::GetMouseButtonUp(kMouseLeft); }},
      {"gamepad a", [](bool d) { return Input::MakeGamepadButton(0, "a", d); },
       [] { return Input::GetGamepadButton("a"); }, [] { return Input::GetGamepadButtonDown("a", 0); },
       [] { return Input::GetGamepadButtonUp("a"); }},
  };
}

struct Reading {
  bool held, down, up;
};

Reading Read(const Control& c) { return {c.held(), c.down(), c.up()}; }

// Compares the three readings one by one and carries on after a mismatch, so a failure names the
// control, the reading and the frame.
void ExpectReading(const Control& c, Reading want, const std::string& when) {
  Reading got = Read(c);
  EXPECT_EQ(got.held, want.held) << c.name << " held, " << when;
  EXPECT_EQ(got.down, want.down) << c.name << " down, " << when;
  EXPECT_EQ(got.up, want.up) << c.name << " up, " << when;
}

// Held is a level, while down and up are edges that last a single frame. The release frame already
// reads as not held, so held and up do not overlap.
TEST(InputTest, PressIsDownOnlyInItsFirstFrameAndReleaseUpOnlyInTheNext) {
  for (const Control& c : Controls()) {
    Engine engine;
    Input::Feed(c.make(true));
    // Feed only queues: no reading changes until a step applies the event.
    ExpectReading(c, {false, false, false}, "before the frame that applies the press");
    engine.Step(kFrame);
    ExpectReading(c, {true, true, false}, "first frame");
    engine.Step(kFrame);
    ExpectReading(c, {true, false, false}, "second frame held");
    Input::Feed(c.make(false));
    engine.Step(kFrame);
    ExpectReading(c, {false, false, true}, "frame after release");
    engine.Step(kFrame);
    ExpectReading(c, {false, false, false}, "later");
  }
}

// A release that arrives together with its press has to wait for the next step, or the tap would
// never read as held. Press, release, press therefore takes three steps, one change of the control
// in each.
TEST(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
  for (const Control& c : Controls()) {
    Engine engine;
    Input::Feed(c.make(true));
    Input::Feed(c.make(false));
    Input::Feed(c.make(true));  // a second tap waits behind the first
    engine.Step(kFrame);
    ExpectReading(c, {true, true, false}, "tap frame 1");
    engine.Step(kFrame);
    ExpectReading(c, {false, false, true}, "tap frame 2");
    engine.Step(kFrame);
    ExpectReading(c, {true, true, false}, "second tap");
    // Three events, three steps: nothing may be left waiting.
    EXPECT_EQ(Input::Service().PendingCount(), 0u);
  }
}

TEST(InputTest, KeyRepeatIsNoNewPress) {
  Engine engine;
  Input::Feed(Input::MakeKey("space", true));
  engine.Step(kFrame);
  PlatformEvent repeat = Input::MakeKey("space", true);
  // With this flag an event for a key already held changes nothing. Without a new press, down has
  // to fall back to false in the second step while held stays true.
  repeat.repeat = true;
  Input::Feed(repeat);
  engine.Step(kFrame);
  EXPECT_TRUE(Input::GetKey("space"));
  EXPECT_FALSE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST(InputTest, TwoFingersAtOnce) {
  Engine engine;
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 7, {100, 500}));
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 9, {1100, 400}));
  engine.Step(kFrame);
  // Stops the test on a wrong count, since the reads below index into the touches.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  // The left finger moves twice in one frame, the right one holds still.
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerMotion, 7, {110, 495}));
  // The two motions are merged into one step instead of being spread out like a press and its
  // release.
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerMotion, 7, {130, 490}));
  engine.Step(kFrame);
  const Touch* left = Input::Service().FindTouch(7);
  const Touch* right = Input::Service().FindTouch(9);
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->phase, TouchPhase::Moved);
  // Measured from the previous frame's position: (130, 490) - (100, 500) = (30, -10). The start
  // position stays where the finger landed.
  EXPECT_EQ(left->delta, glm::vec2(30, -10));
  EXPECT_EQ(left->startPosition, glm::vec2(100, 500));
  EXPECT_EQ(right->phase, TouchPhase::Stationary);
  EXPECT_EQ(right->delta, glm::vec2(0, 0));

  Input::Feed(Input::MakeFinger(PlatformEventType::FingerUp, 9, {1100, 400}));
  engine.Step(kFrame);
  // A lifted finger stays listed for one frame as Ended, so code that polls once a frame can see
  // it go; the next step drops it.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::Service().FindTouch(9)->phase, TouchPhase::Ended);
  EXPECT_EQ(Input::Service().FindTouch(7)->phase, TouchPhase::Stationary);
  engine.Step(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

// Down, motion and up arrive in one frame. The motion is merged into the Began frame, so the
// position is already (54, 50) there, while the up waits for the second step and the touch is gone
// in the third.
TEST(InputTest, QuickTapIsBeganThenEnded) {
  Engine engine;
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 1, {50, 50}));
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerMotion, 1, {54, 50}));
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerUp, 1, {54, 50}));
  engine.Step(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).startPosition, glm::vec2(50, 50));
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(54, 50));
  engine.Step(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine.Step(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, MouseMotionAndWheelAddUpWithinAFrameAndResetAfter) {
  Engine engine;
  Input::Feed(Input::MakeMouseMotion({100, 100}, {4, -2}));
  Input::Feed(Input::MakeMouseMotion({103, 101}, {3, 1}));
  Input::Feed(Input::MakeMouseWheel({0, 1}));
  Input::Feed(Input::MakeMouseWheel({0, 2}));
  PlatformEvent synthetic = Input::MakeMouseMotion({900, 900}, {500, 500});
  // Mouse events marked as coming from a touch are ignored; if this one counted, the position
  // below would read (900, 900).
  synthetic.fromTouch = true;
  Input::Feed(synthetic);
  engine.Step(kFrame);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(103, 101));
  // The sum of the reported deltas, (4, -2) + (3, 1), not the difference between the two
  // positions, which is (3, 1).
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(7, -1));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
  engine.Step(kFrame);
  // The position persists without new events; delta and scroll belong to one frame and return to
  // zero.
  EXPECT_EQ(Input::mousePosition(), glm::vec2(103, 101));
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
}

TEST(InputTest, LosingFocusReleasesKeysButtonsAndTouches) {
  Engine engine;
  Input::Feed(Input::MakeKey("left shift", true));
  Input::Feed(Input::MakeMouseButton(kMouseRight, true, {5, 5}));
  Input::Feed(Input::MakeFinger(PlatformEventType::FingerDown, 3, {10, 10}));
  engine.Step(kFrame);
  // This one event lets go of everything that is down, with no release events fed. Key and button
  // still get their up edge, and the touch ends as Canceled, not Ended, before it disappears.
  Input::Feed(Input::MakeFocusLost());
  engine.Step(kFrame);
  EXPECT_FALSE(Input::GetKey("left shift"));
  EXPECT_TRUE(Input::GetKeyUp("left shift"));
  EXPECT_TRUE(Input::GetMouseButtonUp(kMouseRight));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  engine.Step(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, GamepadAxesByNameAcrossControllers) {
  Engine engine;
  PlatformEvent added;
  added.type = PlatformEventType::ControllerAdded;
  added.controller = 4;
  added.controlName = "Pad";
  Input::Feed(added);
  Input::Feed(Input::MakeGamepadAxis(4, "leftx", 0.25f));
  // Controller 6 was not announced by an added event; its first axis event is enough to list it.
  Input::Feed(Input::MakeGamepadAxis(6, "leftx", -0.75f));
  Input::Feed(Input::MakeGamepadAxis(4, "righttrigger", 1.0f));
  engine.Step(kFrame);
  EXPECT_EQ(Input::Gamepads(), (std::vector<int>{4, 6}));
  EXPECT_EQ(Input::Service().GamepadName(4), "Pad");
  // With no controller given, the value farthest from zero wins and keeps its sign: 0.75 beats
  // 0.25.
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis("leftx"), -0.75f) << "largest magnitude of all controllers";
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis("leftx", 4), 0.25f);
  // An axis that has reported nothing reads 0, even though controller 4 holds the same trigger at
  // 1.
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis("righttrigger", 6), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis("lefty"), 0.0f);

  // Held down so that the removal has a button to release.
  Input::Feed(Input::MakeGamepadButton(6, "start", true));
  engine.Step(kFrame);
  PlatformEvent removed;
  removed.type = PlatformEventType::ControllerRemoved;
  removed.controller = 6;
  Input::Feed(removed);
  engine.Step(kFrame);
  EXPECT_TRUE(Input::GetGamepadButtonUp("start")) << "a removed controller lets go of its buttons";
  // The axes of controller 6 no longer count, which leaves the 0.25 of controller 4.
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis("leftx"), 0.25f);
  engine.Step(kFrame);
  EXPECT_EQ(Input::Gamepads(), (std::vector<int>{4}));
}

TEST(InputTest, TextTypedThisFrame) {
  Engine engine;
  PlatformEvent t;
  t.type = PlatformEventType::TextInput;
  t.text = "ab";
  Input::Feed(t);
  // One character in two UTF-8 bytes: pieces typed in the same frame are joined in order, byte for
  // byte.
  t.text = "\xC3\xA9";
  Input::Feed(t);
  engine.Step(kFrame);
  EXPECT_EQ(Input::inputString(), "ab\xC3\xA9");
  engine.Step(kFrame);
  EXPECT_EQ(Input::inputString(), "");
}

TEST(InputTest, EachEngineHasItsOwnState) {
  Engine outer;
  Input::Feed(Input::MakeKey("q", true));
  outer.Step(kFrame);
  {
    // The static queries answer for the innermost living engine. Once this one is destroyed, they
    // read the outer state again, with q still held.
    Engine inner;
    inner.Step(kFrame);
    EXPECT_FALSE(Input::GetKey("q"));
  }
  EXPECT_TRUE(Input::GetKey("q"));
}

}  // namespace
}  // namespace fw::test
