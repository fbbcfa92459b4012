// The player's input record: the sticks' dead zone, the look stick's acceleration,
// sprint from the stick, the trigger threshold, the pad's press edge, the movement
// buttons, a restarting player, the injection request, and the keyboard, mouse and
// gamepad reaching the record through the shipped bindings.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformEvent.h"
#include "game/core/UIManager.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponData.h"
#include "kit/weapons/WeaponInventory.h"
#include "packages/touch_controls/TouchControls.h"
#include "tests/game/input/InputFixture.h"

namespace fw::test {
namespace {

// The tests here set a control or an axis, let a frame run and then read fields of the player's
// InputControl record. The player is built without a look, so `look` stays null in this fixture.
// What a test changes on `input` or `stub` ends with that test, since gtest makes a new fixture
// object for each one.
class InputControlTest : public InputFixture {
 protected:
  // The frame at the end lets the new player run once without input, so the first frame a test
  // runs is not also the components' first.
  void SetUp() override {
    BuildPlayer(false);
    Frames(1);
  }
  // Sets the axes and runs the frame that reads them.
  void Stick(const char* x, const char* y, glm::vec2 value) {
    // An axis keeps its value until it is set again. Setting both axes on each call keeps one
    // case's stick from leaking into the next.
    SetControlAxis(x, value.x);
    SetControlAxis(y, value.y);
    Frames(1);
  }
};

// `stick` is the raw pair of axis values, `expected` the moveX and moveY the record should hold
// after one frame.
struct DeadZoneCase {
  glm::vec2 stick;
  glm::vec2 expected;
};

// The dead zone works on the length of the stick vector, not on each axis. For (0.36, 0.48) the
// length 0.6 becomes (0.6 − 0.2) / 0.8 = 0.5, and scaling both parts by 0.5 / 0.6 gives (0.3,
// 0.4). Treating the axes one by one would give (0.2, 0.35) and bend the direction.
TEST_F(InputControlTest, MoveStickDeadZoneKeepsTheDirectionAndRescalesTheLength) {
  // The full deflection must still give 1: (1 − 0.2) / 0.8. The pair (−0.1, 0.1) has a length of
  // about 0.14 and so falls inside the dead zone.
  const DeadZoneCase cases[] = {
      {{0.15f, 0.0f}, {0.0f, 0.0f}},       // inside the dead zone of 0.2
      {{0.6f, 0.0f}, {0.5f, 0.0f}},        // (0.6 − 0.2) / 0.8
      {{0.0f, -0.6f}, {0.0f, -0.5f}},
      {{0.36f, 0.48f}, {0.3f, 0.4f}},      // length 0.6 on a diagonal: length 0.5
      {{-0.1f, 0.1f}, {0.0f, 0.0f}},
      {{1.0f, 0.0f}, {1.0f, 0.0f}},
  };
  for (const DeadZoneCase& c : cases) {
    Stick("Joystick Move X", "Joystick Move Y", c.stick);
    EXPECT_NEAR(input->moveX, c.expected.x, 1e-5f) << c.stick.x << ", " << c.stick.y;
    EXPECT_NEAR(input->moveY, c.expected.y, 1e-5f) << c.stick.x << ", " << c.stick.y;
  }
}

TEST_F(InputControlTest, LookStickIsAcceleratedBeforeTheDeadZone) {
  struct Case {
    float frame, stick, accelerated;
  };
  const Case cases[] = {
      {1.0f / 60.0f, 0.5f, 0.25f},   // 0.5 × 0.5 × (1/60) × 60
      {1.0f / 60.0f, -0.5f, -0.25f},
      {1.0f / 30.0f, 0.5f, 0.5f},    // twice the frame, twice the turn
      {1.0f / 60.0f, 1.0f, 1.0f},
  };
  input->deadzone = 0.0f;  // the accelerated value itself reaches lookX
  for (const Case& c : cases) {
    SetControlAxis("Joystick Look X", c.stick);
    Frames(60, c.frame);  // the smoothed frame time settles on the frame length
    // AccelerateInput takes only the stick value, so the frame length it works with is the
    // engine's current one. That is why it is called after the 60 frames and not before them.
    EXPECT_NEAR(InputControl::AccelerateInput(c.stick), c.accelerated, 1e-4f) << c.stick << " at " << c.frame;
    EXPECT_NEAR(input->lookX, c.accelerated, 1e-4f) << c.stick << " at " << c.frame;
  }
  // With the dead zone of 0.2: the accelerated 0.25 becomes (0.25 − 0.2) / 0.8.
  input->deadzone = 0.2f;
  SetControlAxis("Joystick Look X", 0.5f);
  // The expected value needs the smoothed frame time back at 1/60 s. At 1/30 s the accelerated
  // stick would be 0.5 and lookX would come out as 0.375.
  Frames(60);
  EXPECT_NEAR(input->lookX, 0.0625f, 1e-4f);
}

TEST_F(InputControlTest, SprintIsTheMoveStickPastPointEightyFiveForward) {
  // Without a dead zone moveY equals the stick, so the threshold is tested on the plain value.
  // With 0.2 a stick of 0.86 would be rescaled to 0.825.
  input->deadzone = 0.0f;
  struct Case {
    float stickY;
    bool sprint;
  };
  // The limit is exclusive: exactly 0.85 does not sprint and 0.86 does. Full deflection backwards
  // does not sprint either, so the sign counts and not the length alone.
  for (const Case& c : {Case{0.85f, false}, Case{0.86f, true}, Case{1.0f, true}, Case{-1.0f, false}}) {
    Stick("Joystick Move X", "Joystick Move Y", {0.0f, c.stickY});
    EXPECT_EQ(input->sprintHold, c.sprint) << c.stickY;
  }
  // A sprint control does nothing.
  Stick("Joystick Move X", "Joystick Move Y", {0.0f, 0.0f});
  TouchControls::Instance().Declare("Sprint");
  // Asserting that the control is really held keeps the next check from passing merely because
  // there was no such control.
  ASSERT_TRUE(HoldControl("Sprint"));
  EXPECT_FALSE(input->sprintHold);
}

// The threshold is exclusive for both triggers: 0.1 is not yet a hold, 0.11 is.
TEST_F(InputControlTest, TriggersHoldFireAndZoomAboveOneTenth) {
  struct Case {
    const char* axis;
    float value;
    // A pointer to member lets a single loop check different fields of the record;
    // `input->*c.field` reads the one that the row names.
    bool InputControl::*field;
    bool held;
  };
  const Case cases[] = {
      {"Xbox R Trigger", 0.1f, &InputControl::fireHold, false},
      {"Xbox R Trigger", 0.11f, &InputControl::fireHold, true},
      {"Xbox L Trigger", 0.1f, &InputControl::zoomHold, false},
      {"Xbox L Trigger", 0.11f, &InputControl::zoomHold, true},
  };
  for (const Case& c : cases) {
    SetControlAxis(c.axis, c.value);
    Frames(1);
    EXPECT_EQ(input->*c.field, c.held) << c.axis << " " << c.value;
    // No frame runs between this reset and the next case, so the frame of the next case is the
    // first to see both changes.
    SetControlAxis(c.axis, 0.0f);
  }
}

// The pad's directions arrive as axis values, so the press has to come from the change between two
// frames: it is true in the frame where the hold begins and false while the hold goes on.
TEST_F(InputControlTest, PadDirectionPressesInTheFirstFrameOfAHoldOnly) {
  struct Case {
    const char* axis;
    float value;
    bool InputControl::*hold;
    bool InputControl::*press;
    bool InputControl::*opposite;
  };
  // The sign of the axis chooses the direction: +1 is right or up, −1 is left or down. Each row
  // also names the opposite hold, which must stay false all the while.
  const Case cases[] = {
      {"Xbox Dpad X", 1.0f, &InputControl::xboxDpadRightHold, &InputControl::xboxDpadRightPress,
       &InputControl::xboxDpadLeftHold},
      {"Xbox Dpad X", -1.0f, &InputControl::xboxDpadLeftHold, &InputControl::xboxDpadLeftPress,
       &InputControl::xboxDpadRightHold},
      {"Xbox Dpad Y", 1.0f, &InputControl::xboxDpadUpHold, &InputControl::xboxDpadUpPress,
       &InputControl::xboxDpadDownHold},
      {"Xbox Dpad Y", -1.0f, &InputControl::xboxDpadDownHold, &InputControl::xboxDpadDownPress,
       &InputControl::xboxDpadUpHold},
  };
  for (const Case& c : cases) {
    SetControlAxis(c.axis, c.value);
    // Frame 0 has to show both hold and press, frames 1 and 2 only the hold.
    for (int frame = 0; frame < 3; ++frame) {
      Frames(1);
      EXPECT_TRUE(input->*c.hold) << c.axis << " " << c.value << " frame " << frame;
      EXPECT_EQ(input->*c.press, frame == 0) << c.axis << " " << c.value << " frame " << frame;
      EXPECT_FALSE(input->*c.opposite) << c.axis << " " << c.value;
    }
    SetControlAxis(c.axis, 0.0f);
    // A frame has to see the axis at zero. If the value were set again without one, the record
    // would see one unbroken hold and give no second press.
    Frames(1);
    EXPECT_FALSE(input->*c.hold) << c.axis;
    EXPECT_FALSE(input->*c.press) << c.axis;
    // Held again after the release: a new press.
    SetControlAxis(c.axis, c.value);
    Frames(1);
    EXPECT_TRUE(input->*c.press) << c.axis << " again";
    SetControlAxis(c.axis, 0.0f);
    Frames(1);
  }
}

// Left counts −1 and Right +1, and moveXButton is their sum, so both together give 0. moveX then
// adds the stick after its dead zone and is limited to 1.
TEST_F(InputControlTest, MovementButtonsCancelEachOtherAndAddToTheStick) {
  // The checks follow HoldControl and ReleaseControl directly, with no Frames call between, here
  // and in the tests below.
  ASSERT_TRUE(HoldControl("Left"));
  EXPECT_EQ(input->moveXButton, -1.0f);
  ASSERT_TRUE(HoldControl("Right"));
  EXPECT_EQ(input->moveXButton, 0.0f);
  EXPECT_EQ(input->moveX, 0.0f);
  ASSERT_TRUE(ReleaseControl("Left"));
  EXPECT_EQ(input->moveXButton, 1.0f);
  // Button and stick together stay within 1.
  Stick("Joystick Move X", "Joystick Move Y", {0.6f, 0.0f});
  // Right is still held: 1 from the button plus 0.5 from the stick is 1.5, cut to 1.
  EXPECT_EQ(input->moveX, 1.0f);
  Stick("Joystick Move X", "Joystick Move Y", {-0.6f, 0.0f});
  // The stick's −0.6 becomes −0.5 after the dead zone, and 1 − 0.5 leaves 0.5.
  EXPECT_NEAR(input->moveX, 0.5f, 1e-5f);
}

// In a restarting frame the record clears fireHold and leaves its other fields as they were. A
// control released meanwhile therefore still reads as held, as Jump does at the end.
TEST_F(InputControlTest, RestartingPlayerOnlyLetsGoOfFire) {
  ASSERT_TRUE(HoldControl("Fire"));
  ASSERT_TRUE(HoldControl("Jump"));
  // Both holds must be set before the restart, or the checks after it would prove nothing.
  ASSERT_TRUE(input->fireHold && input->jumpHold);
  stub->restarting = true;
  Frames(1);
  EXPECT_FALSE(input->fireHold);
  EXPECT_TRUE(input->jumpHold) << "nothing else is read in a restarting frame";
  ASSERT_TRUE(ReleaseControl("Jump"));
  EXPECT_TRUE(input->jumpHold);
}

// injectHold is a request and not a mirror of the button: a press sets it if the player has a
// health kit, letting go does not clear it, and whoever performs the injection takes it back
// through SetValueInjectHold.
TEST_F(InputControlTest, InjectionRequestNeedsAHealthKitAndStaysUntilTaken) {
  stub->healthKits = 0;
  ASSERT_TRUE(PressControl("Health Injection"));
  EXPECT_FALSE(input->injectHold);
  stub->healthKits = 1;
  ASSERT_TRUE(PressControl("Health Injection"));
  EXPECT_TRUE(input->injectHold);
  Frames(5);
  EXPECT_TRUE(input->injectHold) << "kept until the weapon inventory performs the injection";
  input->SetValueInjectHold(false);
  EXPECT_FALSE(input->injectHold);
}

// The scope overlay follows sprint and zoom; the weapons are there when the record
// first runs.
class ScopeOverlayTest : public InputFixture {
 protected:
  // The dead zone is set to 0 so that the stick values in the test reach moveY unchanged. The
  // "Scope" object starts active and is handed to the UIManager as its zoom image, which is the
  // object the test watches.
  void SetUp() override {
    BuildPlayer(false);
    input->deadzone = 0.0f;
    auto* ui = Make("UI Manager", {0, 0, 0})->AddComponent<UIManager>();
    scope = Make("Scope", {0, 0, 0});
    ui->zoomImage = scope;
    GameObject* weapons = Make("Weapons", {0, 0, 0}, head);
    // The branch stays inactive while it is put together, so the inventory and the weapons first
    // run with both weapons present and their data assigned. Activating it earlier would start
    // them half built.
    weapons->SetActive(false);
    inventory = weapons->AddComponent<WeaponInventory>();
    for (int number : {0, 1}) {
      // Each weapon gets a WeaponData of its own, so the two differ in number and share no state.
      auto data = std::make_shared<WeaponData>();
      data->weaponNumber = number;
      data->haveWeapon = true;
      Make("Weapon " + std::to_string(number), {0, 0, 0}, weapons->transform())
          ->AddComponent<WeaponBehavior>()
          ->data = data;
    }
    weapons->SetActive(true);
    Frames(1);
  }
  GameObject* scope = nullptr;
  WeaponInventory* inventory = nullptr;
};

// The steps build on one another and their order matters. Sprinting hides the overlay; without a
// sprint it is shown only if the player is zoomed and the current weapon has haveZoomPanel set; in
// the remaining cases it is left as it was.
TEST_F(ScopeOverlayTest, HiddenWhileSprintingAndShownAgainZoomedWithAScopedWeapon) {
  WeaponBehavior* rifle = inventory->Current();
  ASSERT_TRUE(rifle);
  SetControlAxis("Joystick Move Y", 1.0f);
  Frames(1);
  EXPECT_FALSE(scope->activeSelf()) << "sprinting hides it";
  SetControlAxis("Joystick Move Y", 0.0f);
  Frames(1);
  EXPECT_FALSE(scope->activeSelf()) << "not zoomed: left as it is";
  stub->zoomed = true;
  Frames(1);
  EXPECT_FALSE(scope->activeSelf()) << "a weapon without a scope";
  // The player is still zoomed from the step before, so this flag is the last condition missing.
  rifle->haveZoomPanel = true;
  Frames(1);
  EXPECT_TRUE(scope->activeSelf());
  // 0.9 is past the sprint threshold of 0.85. Zoom and haveZoomPanel still hold, so this shows
  // that sprinting wins over them.
  SetControlAxis("Joystick Move Y", 0.9f);
  Frames(1);
  EXPECT_FALSE(scope->activeSelf()) << "sprinting while zoomed";
}

// Keyboard, mouse and gamepad through the shipped bindings -------------------------------

struct DeviceCase {
  const char* what;
  // `down` starts the input and `up` ends it. For mouse motion and the wheel, which have no
  // release, `up` is an event with zero movement.
  PlatformEvent down, up;
  // Has to be true in the frame after `down` and false once `up` has been processed.
  std::function<bool(const InputControl&)> reads;
};

PlatformEvent Key(const char* name, bool down) { return Input::MakeKey(name, down); }
PlatformEvent Mouse(int button, bool down) { return Input::MakeMouseButton(button, down, {640, 360}); }
PlatformEvent Pad(const char* button, bool down) { return Input::MakeGamepadButton(0, button, down); }
// Stick axes carry the device's sign: "lefty" at −1 is the stick pushed forward and reads as moveY
// +1 in the table below.
PlatformEvent PadAxis(const char* axis, float value) { return Input::MakeGamepadAxis(0, axis, value); }

// Each row goes the whole way: a platform event is fed to Input, the bindings turn it into
// controls, and the next frame copies those into the record. A changed binding shows up here under
// the label of its row.
TEST_F(InputControlTest, KeyboardMouseAndGamepadReachTheRecord) {
  using I = const InputControl&;
  // Some rows join several fields because one button serves more than one purpose: pad right is
  // both a direction press and "next weapon". Pad X must reload without also counting as use.
  const DeviceCase cases[] = {
      {"W", Key("w", true), Key("w", false), [](I i) { return i.moveY == 1.0f && i.forwardHold; }},
      {"A", Key("a", true), Key("a", false), [](I i) { return i.moveX == -1.0f && i.leftHold; }},
      {"S", Key("s", true), Key("s", false), [](I i) { return i.moveY == -1.0f && i.backHold; }},
      {"D", Key("d", true), Key("d", false), [](I i) { return i.moveX == 1.0f && i.rightHold; }},
      {"left button", Mouse(kMouseLeft, true), Mouse(kMouseLeft, false),
       [](I i) { return i.fireHold && i.firePress; }},
      {"right button", Mouse(kMouseRight, true), Mouse(kMouseRight, false),
       [](I i) { return i.zoomHold && i.zoomPress; }},
      {"mouse right", Input::MakeMouseMotion({650, 360}, {10, 0}), Input::MakeMouseMotion({650, 360}, {0, 0}),
       [](I i) { return i.lookX > 0.0f; }},
      {"mouse up", Input::MakeMouseMotion({640, 350}, {0, -10}), Input::MakeMouseMotion({640, 350}, {0, 0}),
       [](I i) { return i.lookY > 0.0f; }},
      {"wheel", Input::MakeMouseWheel({0, 1}), Input::MakeMouseWheel({0, 0}), [](I i) { return i.mouseWheel > 0.0f; }},
      {"R", Key("r", true), Key("r", false), [](I i) { return i.reloadPress; }},
      {"Space", Key("space", true), Key("space", false), [](I i) { return i.jumpPress && i.jumpHold; }},
      {"C", Key("c", true), Key("c", false), [](I i) { return i.crouchHold; }},
      {"Z", Key("z", true), Key("z", false), [](I i) { return i.proneHold; }},
      {"Q", Key("q", true), Key("q", false), [](I i) { return i.leanLeftHold; }},
      {"E", Key("e", true), Key("e", false), [](I i) { return i.leanRightHold; }},
      {"G", Key("g", true), Key("g", false), [](I i) { return i.grenadeHold; }},
      {"H", Key("h", true), Key("h", false), [](I i) { return i.injectHold; }},
      {"F", Key("f", true), Key("f", false), [](I i) { return i.usePress && i.useHold; }},
      {"1", Key("1", true), Key("1", false), [](I i) { return i.selectWeap1Press; }},
      {"5", Key("5", true), Key("5", false), [](I i) { return i.selectWeap5Press; }},
      {"9", Key("9", true), Key("9", false), [](I i) { return i.selectWeap9Press; }},
      {"0", Key("0", true), Key("0", false), [](I i) { return i.selectWeap0Press; }},
      {"Tab", Key("tab", true), Key("tab", false), [](I i) { return i.menuPress; }},
      {"Escape", Key("escape", true), Key("escape", false), [](I i) { return i.pausePress; }},
      {"pad left stick", PadAxis("lefty", -1.0f), PadAxis("lefty", 0.0f),
       [](I i) { return i.moveY == 1.0f && i.sprintHold; }},
      {"pad right stick", PadAxis("rightx", 1.0f), PadAxis("rightx", 0.0f), [](I i) { return i.lookX > 0.0f; }},
      {"pad right trigger", PadAxis("righttrigger", 1.0f), PadAxis("righttrigger", 0.0f),
       [](I i) { return i.fireHold; }},
      {"pad left trigger", PadAxis("lefttrigger", 1.0f), PadAxis("lefttrigger", 0.0f),
       [](I i) { return i.zoomHold; }},
      {"pad right", Pad("dpright", true), Pad("dpright", false),
       [](I i) { return i.xboxDpadRightPress && i.selectNextPress; }},
      {"pad left", Pad("dpleft", true), Pad("dpleft", false),
       [](I i) { return i.xboxDpadLeftPress && i.selectPrevPress; }},
      {"pad up", Pad("dpup", true), Pad("dpup", false), [](I i) { return i.xboxDpadUpPress && i.injectHold; }},
      {"pad down", Pad("dpdown", true), Pad("dpdown", false),
       [](I i) { return i.xboxDpadDownPress && i.selectGrenPress; }},
      {"pad A", Pad("a", true), Pad("a", false), [](I i) { return i.jumpPress; }},
      {"pad B", Pad("b", true), Pad("b", false), [](I i) { return i.crouchHold; }},
      {"pad X", Pad("x", true), Pad("x", false), [](I i) { return i.reloadPress && !i.usePress; }},
      {"pad Y", Pad("y", true), Pad("y", false), [](I i) { return i.usePress; }},
      {"pad left shoulder", Pad("leftshoulder", true), Pad("leftshoulder", false),
       [](I i) { return i.grenadeHold; }},
      {"pad right shoulder", Pad("rightshoulder", true), Pad("rightshoulder", false),
       [](I i) { return i.meleePress; }},
      {"pad start", Pad("start", true), Pad("start", false), [](I i) { return i.pausePress; }},
      {"pad back", Pad("back", true), Pad("back", false), [](I i) { return i.bulletTimePress; }},
  };
  for (const DeviceCase& c : cases) {
    // An injection request outlives its button, so it is cleared before each row; otherwise a row
    // could read a request left by an earlier one.
    input->injectHold = false;
    Input::Feed(c.down);
    // Exactly one frame, because a press field may be true only in the first frame of a hold.
    Frames(1);
    EXPECT_TRUE(c.reads(*input)) << c.what;
    Input::Feed(c.up);
    Frames(2);
    // Nothing in this fixture performs the injection, so the request is taken back by hand.
    // Without this the H row would still read true after the key is let go.
    input->injectHold = false;
    EXPECT_FALSE(c.reads(*input)) << c.what << " after letting go";
  }
}

}  // namespace
}  // namespace fw::test
