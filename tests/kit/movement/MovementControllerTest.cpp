// The movement controller on a capsule: speeds by stance and sprint, the speed
// multiplier, staying crouched under a bar, falling damage by drop height, holding
// breath and drowning in a water volume, no movement while the level restarts.
#include <glm/geometric.hpp>

#include "kit/movement/MovementController.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {
namespace {

// The tests put a walker on a floor, write the fixture's input fields, step simulated time and
// read back the position, the state fields or the hits the player recorded. An input field keeps
// its value until it is written again, so a test that wants the walker to stop clears it. Tables
// run all their rows in one engine, so each row first removes the Floor and Player of the row
// before. Most scenarios let the capsule settle for a moment before they measure.
class MovementControllerTest : public KitFixture {
 protected:
  MovementController* Walker(glm::vec3 feet = {0, 0.05f, 0}) {
    GameObject* p = Player(feet);
    auto* m = p->AddComponent<MovementController>();
    m->look = Ref<Transform>(head);
    return m;
  }
};

TEST_F(MovementControllerTest, SpeedFollowsStanceSprintAndTheMultiplier) {
  struct Case {
    const char* name;
    float moveY;
    bool sprint, crouch, prone;
    float mult;
    float metresPerSecond;  // along z
  };
  const Case cases[] = {
      {"walk", 1, false, false, false, 1, 4.0f},
      {"sprint", 1, true, false, false, 1, 6.5f},
      {"sprint backwards is a walk", -1, true, false, false, 1, -4.0f},
      {"crouch", 1, false, true, false, 1, 2.0f},
      {"crouch wins over sprint", 1, true, true, false, 1, 2.0f},
      {"prone", 1, false, false, true, 1, 1.0f},
      {"bullet time's multiplier", 1, false, false, false, 2, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed at once, not at the end of a frame, so that the new capsule does not start inside
    // the old one and a lookup by name cannot find a leftover.
    for (const char* n : {"Floor", "Player"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    Floor();
    MovementController* m = Walker();
    m->speedMult = c.mult;
    input->crouchHold = c.crouch;
    input->proneHold = c.prone;
    Seconds(0.5f);  // settle into the stance
    // Taken after settling, so only the walk counts. It lasts exactly 1 s, which makes the
    // distance in metres equal to the speed: 4.0 m for the walk, -4.0 m for the backwards row.
    const float z0 = m->transform()->position().z;
    input->moveY = c.moveY;
    input->sprintHold = c.sprint;
    Seconds(1.0f);
    EXPECT_NEAR(m->transform()->position().z - z0, c.metresPerSecond, 0.15f);
    // The flags follow a precedence: prone beats crouch, either one beats sprint, and sprint needs
    // forward input. The row with both sprint and crouch held therefore expects sprintActive false
    // and crouched true.
    EXPECT_EQ(m->sprintActive, c.sprint && c.moveY > 0 && !c.crouch && !c.prone);
    EXPECT_EQ(m->crouched, c.crouch && !c.prone);
    EXPECT_EQ(m->prone, c.prone);
  }
}

TEST_F(MovementControllerTest, SprintStopsOnCancelAndRecordsWhen) {
  Floor();
  MovementController* m = Walker();
  input->moveY = 1;
  input->sprintHold = true;
  Seconds(0.5f);
  ASSERT_TRUE(m->sprintActive);
  m->cancelSprint = true;
  Frames(1);
  EXPECT_FALSE(m->sprintActive);
  EXPECT_NEAR(m->sprintStopTime, Time::time(), 1e-4f);
  Seconds(0.5f);
  EXPECT_FALSE(m->sprintActive) << "a cancel holds while sprint stays held";
  // The frame between release and press matters: without it the controller would see the key held
  // throughout and the cancel would stay in force.
  input->sprintHold = false;
  Frames(1);
  input->sprintHold = true;
  Frames(1);
  EXPECT_TRUE(m->sprintActive) << "sprint again after letting go";
}

TEST_F(MovementControllerTest, StaysCrouchedUnderABarAndStandsOnceClear) {
  Floor();
  Box("Bar", {0, 1.5f, 2}, {4, 0.2f, 0.6f});  // underside at 1.4 m
  MovementController* m = Walker();
  input->crouchHold = true;
  Seconds(0.3f);
  // Standing is 1.8 m and crouched 1.2 m, so 0.6 m is taken off. The bar's underside at 1.4 m lies
  // between the two: the walker passes crouched but cannot rise.
  EXPECT_NEAR(m->heightAdjustment, 1.8f - 1.2f, 1e-4f);
  input->moveY = 1;
  // Distance over crouch speed: 2 m at 2 m/s.
  Seconds(2.0f / 2.0f);  // crouch walk 2 m to under the bar
  input->moveY = 0;
  input->crouchHold = false;
  Seconds(0.3f);
  EXPECT_TRUE(m->crouched) << "no head room: still crouched";
  EXPECT_NEAR(m->transform()->position().z, 2.0f, 0.2f);
  // Crouch is no longer held but the walker still moves at crouch speed until it is clear. One
  // second takes it at least 2 m on, past the bar's far edge at z = 2.3.
  input->moveY = 1;
  Seconds(1.0f);
  input->moveY = 0;
  Frames(2);
  EXPECT_FALSE(m->crouched);
  EXPECT_NEAR(m->heightAdjustment, 0.0f, 1e-4f);
}

TEST_F(MovementControllerTest, FallingDamageGrowsWithTheDropAndHasNoAttacker) {
  struct Case {
    float drop;
    bool hurts;
  };
  // Keep the drops ascending: each damaging row is compared with the damage of the one before it,
  // and the first only with 0.
  const Case cases[] = {{1.0f, false}, {4.0f, false}, {9.0f, true}, {16.0f, true}};
  float last = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    for (const char* n : {"Floor", "Player"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    Floor();
    Walker({0, c.drop, 0});
    // Long enough for the highest drop: under earth gravity 16 m takes about 1.8 s.
    Seconds(3.0f);
    if (!c.hurts) {
      EXPECT_TRUE(player->hits.empty());
      continue;
    }
    // Exactly one hit, so a landing must not be counted again on later frames.
    ASSERT_EQ(player->hits.size(), 1u);
    EXPECT_EQ(player->hits[0].attacker, nullptr);
    EXPECT_FALSE(player->hits[0].melee);
    EXPECT_GT(player->hits[0].damage, last);
    last = player->hits[0].damage;
  }
}

TEST_F(MovementControllerTest, HoldsBreathUnderWaterThenDrownsOnceASecond) {
  Floor();
  // Reaches from the floor to 3 m and 3 m out from the centre on each side, so a walker at the
  // origin is wholly inside.
  Box("Pool", {0, 1.5f, 0}, {6, 3, 6}, true, 4);
  MovementController* m = Walker();
  m->holdBreathDuration = 2.0f;
  m->drownDamage = 7.0f;
  Seconds(1.0f);
  EXPECT_TRUE(m->swimming);
  EXPECT_TRUE(m->holdingBreath);
  EXPECT_FALSE(m->drowning);
  EXPECT_TRUE(m->hideWeapon);
  EXPECT_TRUE(player->hits.empty());
  Seconds(1.1f);  // 2.1 s under: the breath ran out, the first hit
  EXPECT_TRUE(m->drowning);
  ASSERT_EQ(player->hits.size(), 1u);
  // Hits fall at about 2, 3 and 4 s under water, three in all. Checking at 4.1 s keeps clear of
  // the frame on which the third lands.
  Seconds(2.0f);  // 4.1 s under
  ASSERT_EQ(player->hits.size(), 3u);
  for (const auto& h : player->hits) {
    EXPECT_FLOAT_EQ(h.damage, 7.0f);
    EXPECT_EQ(h.attacker, nullptr);
  }
  // Out of the pool: breathing again, and no more hits.
  input->moveX = 1;
  Seconds(3.0f);
  input->moveX = 0;
  Frames(2);
  EXPECT_FALSE(m->holdingBreath);
  EXPECT_FALSE(m->drowning);
  // The baseline is read only after leaving, since more drowning hits may land on the way out of
  // the pool.
  const size_t out = player->hits.size();
  Seconds(2.0f);
  EXPECT_EQ(player->hits.size(), out);
}

TEST_F(MovementControllerTest, StandsStillWhileTheLevelRestarts) {
  Floor();
  MovementController* m = Walker();
  Seconds(0.3f);
  player->restarting = true;
  input->moveY = 1;
  const glm::vec3 p0 = m->transform()->position();
  Seconds(1.0f);
  EXPECT_NEAR(glm::distance(m->transform()->position(), p0), 0.0f, 0.02f);
  // The input itself reads as zero, so the walker is not merely blocked while still trying to
  // move.
  EXPECT_EQ(m->inputY, 0.0f);
}

}  // namespace
}  // namespace fw::test

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"

namespace fw::test {
namespace {

// The floor's tag selects the clip. "Untagged" has no entry in the footsteps list, so that row
// tests the fallback to defaultFootstep.
TEST_F(MovementControllerTest, FootstepsPlayTheSurfacesClipOnceAStride) {
  struct Case {
    const char* floorTag;
    const char* clip;
  };
  const Case cases[] = {{"Metal", "StepMetal"}, {"Wood", "StepWood"}, {"Untagged", "StepPlain"}};
  // 220 silent samples at 22050 Hz last about 10 ms. The cast drops the const from the shared
  // pointer to the clip.
  auto clip = [](const char* name) {
    return std::const_pointer_cast<AudioClip>(AudioClip::FromInt16(name, 22050, 1, std::vector<int16_t>(220, 0)));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floorTag);
    for (const char* n : {"Floor", "Player"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    Floor()->gameObject()->set_tag(c.floorTag);
    MovementController* m = Walker();
    m->gameObject()->AddComponent<AudioSource>();
    m->footsteps = {{"Metal", clip("StepMetal")}, {"Wood", clip("StepWood")}};
    m->defaultFootstep = clip("StepPlain");
    m->strideLength = 1.0f;
    Seconds(0.3f);
    NullAudioDevice* rec = AudioService::Recorder();
    ASSERT_TRUE(rec);
    // Events and the step count are both taken from this point, after settling, so that they can
    // be compared one to one below.
    rec->ClearEvents();
    const int steps0 = m->stepsTaken;
    input->moveY = 1;
    Seconds(2.0f);  // 8 m at walk speed
    input->moveY = 0;
    Frames(1);
    // 4 m/s for 2 s over a stride of 1 m gives 8 steps. One step of slack allows for starting and
    // stopping.
    EXPECT_NEAR(m->stepsTaken - steps0, 8, 1);
    int heard = 0;
    for (const AudioEvent& e : rec->Events()) {
      EXPECT_EQ(e.clip, c.clip);
      ++heard;
    }
    // One recorded event per step. Any other sound event in this stretch, even of the same clip,
    // would break the equality.
    EXPECT_EQ(heard, m->stepsTaken - steps0);
  }
}

}  // namespace
}  // namespace fw::test
