// The player's look: ClampAngle, the sensitivity from the settings and its two change
// events, turning with pitch limits and inversion, recoil absorption, the yaw delta
// across the wrap, the paused pointer, and the target assist's lock and release.
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/core/GameConfiguration.h"
#include "game/core/SettingsKeys.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/SettingsWidget.h"
#include "packages/touch_controls/TouchControls.h"
#include "tests/game/input/InputFixture.h"

namespace fw::test {
namespace {

// ClampAngle is static, so this test needs no engine. It takes the remainder first and clamps
// second: 445 becomes 85 and −370 becomes −10. A wrap into 0 to 360 would turn −370 into 350
// instead.
TEST(SmoothMouseLookClampAngle, RemainderByThreeSixtyThenClamped) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {370.0f, -360.0f, 360.0f, 10.0f},
      {-100.0f, -85.0f, 85.0f, -85.0f},
      {-370.0f, -360.0f, 360.0f, -10.0f},  // the remainder keeps the dividend's sign
      {100.0f, -85.0f, 85.0f, 85.0f},
      {445.0f, -85.0f, 85.0f, 85.0f},      // 85 after the remainder, at the limit
      {30.0f, -85.0f, 85.0f, 30.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
}

class SmoothMouseLookTest : public InputFixture {
 protected:
  void SetUp() override {
    // The registry is created before the player, so it is already there when the look runs its
    // first frame.
    Registry();
    BuildPlayer(true);
    Frames(1);
  }
  // Degrees between the view and the point.
  float ViewAngleTo(glm::vec3 point) const {
    const glm::vec3 to = glm::normalize(point - head->position());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(head->forward(), to), -1.0f, 1.0f)));
  }
  // Feet of an NPC `degrees` to the right of +z, `distance` away; its aim point is level
  // with the eye.
  static glm::vec3 Ahead(float degrees, float distance) {
    // The angle is measured from +z towards +x: 15 degrees at 10 m gives about (2.59, 0, 9.66).
    return {distance * std::sin(glm::radians(degrees)), 0.0f, distance * std::cos(glm::radians(degrees))};
  }
};

// The look's sensitivity is the stored setting × 4, so 0.5 gives 2 and 0.75 gives 3. No frame runs
// between raising an event and the check, so the value must change within the event itself.
TEST_F(SmoothMouseLookTest, SensitivityFollowsBothChangeEventsWhileEnabled) {
  EXPECT_FLOAT_EQ(look->sensitivity, 3.0f) << "the default 0.75 × 4";
  EXPECT_FLOAT_EQ(look->sensitivityAmt, 3.0f);
  struct Case {
    const char* screen;
    std::function<void()> raise;
  };
  const Case cases[] = {
      {"settings", [] { SettingsWidget::OnSensitivityChanged.Invoke(); }},
      {"pause", [] { PausePopupWidget::OnSensitivityChanged.Invoke(); }},
  };
  for (const Case& c : cases) {
    SettingsKeys::Sensitivity.Set(0.5f);
    c.raise();
    EXPECT_FLOAT_EQ(look->sensitivity, 2.0f) << c.screen;
    // Going back to 0.75 makes the next event start from a different value, so a screen whose
    // event did nothing would be noticed.
    SettingsKeys::Sensitivity.Set(0.75f);
    c.raise();
    EXPECT_FLOAT_EQ(look->sensitivity, 3.0f) << c.screen;
  }
  look->set_enabled(false);
  // If the disabled look still listened, its sensitivity would become 0.25 × 4 = 1.
  SettingsKeys::Sensitivity.Set(0.25f);
  for (const Case& c : cases) c.raise();
  EXPECT_FLOAT_EQ(look->sensitivity, 3.0f) << "a disabled look does not listen";
}

// Each frame adds lookX × sensitivity to rotationX, with no frame time in the product. The axis
// has to be set back to 0 before the wait, or the target would keep moving while the head settles.
TEST_F(SmoothMouseLookTest, TurnsByLookTimesSensitivityAndSettlesOnTheView) {
  SetControlAxis("Mouse X", 1.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(look->rotationX, 30.0f) << "10 frames × 1 × 3";
  SetControlAxis("Mouse X", 0.0f);
  Seconds(1.0f);
  EXPECT_NEAR(head->eulerAngles().y, 30.0f, 0.1f);
  EXPECT_NEAR(head->eulerAngles().z, 0.0f, 1e-3f) << "no roll";
}

TEST_F(SmoothMouseLookTest, PitchStopsAtItsLimitsAndInvertFlipsIt) {
  struct Case {
    bool invert;
    float lookY, pitch;
  };
  for (const Case& c : {Case{false, 10.0f, 85.0f}, Case{false, -10.0f, -85.0f}, Case{true, 10.0f, -85.0f}}) {
    // Five frames of 10 × 3 add 150 degrees, well past the limit of 85. Without this reset the
    // second case would start at 85 and only get to −65.
    look->rotationY = 0.0f;
    look->invertVerticalLook = c.invert;
    SetControlAxis("Mouse Y", c.lookY);
    Frames(5);
    EXPECT_FLOAT_EQ(look->rotationY, c.pitch) << c.invert << " " << c.lookY;
    EXPECT_FLOAT_EQ(look->inputY, c.pitch) << c.invert << " " << c.lookY;
  }
  SetControlAxis("Mouse Y", 0.0f);
  look->invertVerticalLook = false;
  Seconds(1.0f);
  // Positive pitch looks up.
  look->rotationY = 40.0f;
  Seconds(1.0f);
  // At a pitch of 40 degrees the forward vector's y is sin 40°, about 0.64.
  EXPECT_GT(head->forward().y, 0.6f);
}

// With no look input, 0 + 10 stays below the limit of 85 and the recoil is kept. With lookY at 30
// the pitch would move by 90, so the look reaches the limit by itself and the recoil goes to 0.
TEST_F(SmoothMouseLookTest, RecoilIsAbsorbedOnlyWhenTheLookWouldCarryItPastTheLimit) {
  struct Case {
    float lookY, recoilAfter;
  };
  for (const Case& c : {Case{0.0f, 10.0f}, Case{30.0f, 0.0f}}) {
    look->rotationY = 0.0f;
    look->recoilY = 10.0f;
    SetControlAxis("Mouse Y", c.lookY);
    Frames(1);
    EXPECT_FLOAT_EQ(look->recoilY, c.recoilAfter) << c.lookY;
    // In both cases pitch and recoil together must not pass maximumY; the small margin is for
    // float rounding.
    EXPECT_LE(look->rotationY + look->recoilY, look->maximumY + 1e-4f) << c.lookY;
  }
}

// 359 + 3 = 362 wraps to 2. Subtracting the old angle from the new one would give −357, while
// horizontalDelta has to report the 3 degrees really turned.
TEST_F(SmoothMouseLookTest, YawDeltaIsTheSmallestAngleAcrossTheWrap) {
  look->rotationX = 359.0f;
  SetControlAxis("Mouse X", 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(look->rotationX, 2.0f);
  EXPECT_FLOAT_EQ(look->horizontalDelta, 3.0f);
}

TEST_F(SmoothMouseLookTest, PausedTheViewStaysAndThePointerIsFree) {
  TouchControls& controls = TouchControls::Instance();
  EXPECT_TRUE(controls.pointerLocked());
  EXPECT_FALSE(controls.cursorVisible());
  const glm::quat before = head->rotation();
  // A time scale of 0 is the pause. Frames still run, so the look still gets to free the pointer,
  // but it must not turn.
  Time::set_timeScale(0.0f);
  SetControlAxis("Mouse X", 1.0f);
  Frames(5);
  EXPECT_FALSE(controls.pointerLocked());
  EXPECT_TRUE(controls.cursorVisible());
  EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
  EXPECT_EQ(head->rotation(), before);
  Time::set_timeScale(1.0f);
  Frames(1);
  EXPECT_TRUE(controls.pointerLocked());
  EXPECT_FALSE(controls.cursorVisible());
  // The axis stayed at 1 throughout the pause. One frame's turn of 3, and not 18, shows that
  // nothing was saved up during the five paused frames.
  EXPECT_FLOAT_EQ(look->rotationX, 3.0f);
}

// The pointer lock is shared state in TouchControls that outlives the look, so the look has to
// release it both when it is disabled and when its object is destroyed. After enabling, the lock
// is checked only once a frame has run.
TEST_F(SmoothMouseLookTest, PointerIsGivenBackWhenTheLookGoes) {
  TouchControls& controls = TouchControls::Instance();
  ASSERT_TRUE(controls.pointerLocked());
  look->set_enabled(false);
  EXPECT_FALSE(controls.pointerLocked());
  EXPECT_TRUE(controls.cursorVisible());
  look->set_enabled(true);
  Frames(1);
  ASSERT_TRUE(controls.pointerLocked());
  Object::Destroy(head->gameObject(), 0.0f);
  Frames(1);
  EXPECT_FALSE(controls.pointerLocked());
  EXPECT_TRUE(controls.cursorVisible());
}

// Target assist ------------------------------------------------------------------------

TEST_F(SmoothMouseLookTest, AssistLocksOntoAVisibleEnemyWithinTwentyDegrees) {
  // An empty object that the look moves to the point it aims at, which makes the assist's aim
  // point visible to the test.
  GameObject* aim = Make("Aim", {0, 0, 0});
  look->lookAtTransform = aim->transform();
  NPCBrain* npc = AddNpc(Ahead(15.0f, 10.0f));
  // The centre of the NPC's "Flesh" box, 1.5 m above its feet and level with the player's head.
  const glm::vec3 point = npc->transform()->position() + glm::vec3(0, 1.5f, 0);
  Frames(1);
  EXPECT_EQ(look->closestEnemy.Get(), npc);
  EXPECT_TRUE(look->isAutoAiming);
  EXPECT_TRUE(log().Contains("closest enemy assigned"));
  EXPECT_NEAR(glm::distance(aim->transform()->position(), point), 0.0f, 1e-4f);
  Seconds(2.0f);
  EXPECT_LT(ViewAngleTo(point), 1.0f) << "the view turned onto the aim point";
  // The message is logged when the target changes, so two seconds on the same enemy must not add a
  // second one.
  EXPECT_EQ(log().Count("closest enemy assigned"), 1) << "assigned once while it stays the target";
}

struct NoLockCase {
  const char* what;
  float degrees, distance;
  // Sets up what is special about the case and runs before the NPC is added.
  std::function<void()> before;
};

// Each row breaks one condition for a lock. The wall stands at z = 5 and is 4 m wide; the line to
// an NPC 5 degrees off crosses it at x of about 0.44, so it is blocked.
TEST_F(SmoothMouseLookTest, AssistLocksNothingOffTheViewOutOfRangeBehindAWallOrSwitchedOff) {
  const NoLockCase cases[] = {
      {"30 degrees off the view", 30.0f, 10.0f, [] {}},
      {"beyond the assist range", 0.0f, 60.0f, [] {}},
      {"behind a wall", 5.0f, 10.0f, [this] { Box("Wall", {0, 1.5f, 5}, {4, 3, 0.2f}); }},
      {"setting off", 5.0f, 10.0f, [] { GameConfiguration::SetTargetAssist(0); }},
  };
  for (const NoLockCase& c : cases) {
    // This comes before AddNpc and the first frame, so the look never gets a frame in which the
    // enemy is there but the obstacle or setting is not.
    c.before();
    NPCBrain* npc = AddNpc(Ahead(c.degrees, c.distance));
    Frames(10);
    EXPECT_FALSE(look->closestEnemy) << c.what;
    EXPECT_FALSE(look->isAutoAiming) << c.what;
    Object::Destroy(npc->gameObject(), 0.0f);
    // Only one row builds a wall, so a missing one is normal. The assist is switched on again and
    // a frame runs, so that the next row starts clean.
    if (GameObject* wall = TryFind("Wall")) Object::Destroy(wall, 0.0f);
    GameConfiguration::SetTargetAssist(1);
    Frames(1);
  }
}

TEST_F(SmoothMouseLookTest, AssistReleasesOnAFastTurnADeathAndALostSight) {
  NPCBrain* npc = AddNpc(Ahead(10.0f, 10.0f));
  // Stands behind the player, so it is never a target; it serves only to leave the registry
  // further down.
  NPCBrain* other = AddNpc({-30.0f, 0, -30.0f});  // out of sight
  Frames(1);
  ASSERT_EQ(look->closestEnemy.Get(), npc);

  // A slow look keeps the lock; |lookX × 3| of 2 or more lets go in that frame.
  SetControlAxis("Mouse X", 0.6f);
  Frames(1);
  EXPECT_EQ(look->closestEnemy.Get(), npc) << "1.8 a frame";
  SetControlAxis("Mouse X", 0.67f);
  Frames(1);
  EXPECT_FALSE(look->closestEnemy) << "2.01 a frame";
  EXPECT_FALSE(look->isAutoAiming);
  // Axis values persist, so the fast turn has to be ended before the assist can lock again.
  SetControlAxis("Mouse X", 0.0f);
  Frames(1);
  ASSERT_EQ(look->closestEnemy.Get(), npc) << "locks again once the turn stops";

  // Any NPC leaving the registry releases the lock for one frame.
  Registry()->Unregister(other);
  // Unregistering raises the registry's enemyDied flag, whichever NPC it was. The look drops its
  // target in the next frame and clears the flag, so the frame after that can lock again.
  Frames(1);
  EXPECT_FALSE(look->closestEnemy) << "a death releases";
  EXPECT_FALSE(Registry()->enemyDied) << "the assist clears the flag";
  Frames(1);
  EXPECT_EQ(look->closestEnemy.Get(), npc);

  // Something else in the ray's way.
  const glm::vec3 mid = (head->position() + npc->transform()->position() + glm::vec3(0, 1.5f, 0)) * 0.5f;
  // Placed halfway between the head and the aim point, so it blocks the line of sight while the
  // NPC itself stays within angle and range.
  Box("Wall", mid, {3, 3, 0.2f});
  Frames(2);
  EXPECT_FALSE(look->closestEnemy) << "out of sight";
  EXPECT_FALSE(look->isAutoAiming);
}

TEST_F(SmoothMouseLookTest, LockedOnAmongManyNpcsASteadyFrameAllocatesNothing) {
  NPCBrain* npc = AddNpc(Ahead(5.0f, 8.0f));
  // These stand at 40 to 268 degrees in steps of 12, all more than 20 degrees off the view, so the
  // assist has many NPCs to go through but only one to choose.
  for (int i = 0; i < 20; ++i) AddNpc(Ahead(40.0f + 12.0f * static_cast<float>(i), 15.0f));
  // Lets the lock and any first-time allocations happen before the counted frames begin.
  Frames(30);
  ASSERT_EQ(look->closestEnemy.Get(), npc);
  ExpectSteadyFramesAllocateNothing(60);
  // Still locked at the end, so the counted frames were frames with an active target.
  EXPECT_EQ(look->closestEnemy.Get(), npc);
}

}  // namespace
}  // namespace fw::test
