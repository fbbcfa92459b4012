// The world steps once per fixed step of the engine: none at time scale 0, no more
// than the engine's bound in one long frame, and each step is fixedDeltaTime long.
#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

class StepTest : public PhysicsFixture {};

TEST_F(StepTest, StepsFollowFrameLengthsTimeScaleAndFixedDeltaTime) {
  struct Case {
    const char* name;
    float frame;
    int frames;
    float timeScale;
    float fixedDeltaTime;
    std::uint64_t steps;
  };
  const Case cases[] = {
      {"one step per 20 ms frame", 0.02f, 10, 1.0f, 0.02f, 10},
      {"60 frames a second: 50 steps a second", 1.0f / 60, 60, 1.0f, 0.02f, 50},
      {"none while paused", 0.02f, 30, 0.0f, 0.02f, 0},
      {"half speed: half the steps", 0.02f, 21, 0.5f, 0.02f, 10},
      {"bullet time's shorter step", 0.02f, 11, 1.0f, 0.01f, 22},
      {"one very long frame runs at most the bound", 5.0f, 1, 1.0f, 0.02f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::set_timeScale(c.timeScale);
    Time::set_fixedDeltaTime(c.fixedDeltaTime);
    // Drain what the accumulator holds from the previous case.
    Time::set_timeScale(0);
    engine().Step(0.02f);
    Time::set_timeScale(c.timeScale);
    engine().time().fixedAccumulator = 0;
    const std::uint64_t before = world().StepCount();
    for (int i = 0; i < c.frames; ++i) engine().Step(c.frame);
    EXPECT_EQ(world().StepCount() - before, c.steps);
  }
}

TEST_F(StepTest, ABodyFallsByTheSimulatedTimeWhateverTheStepLength) {
  for (float dt : {0.02f, 0.01f}) {
    SCOPED_TRACE(dt);
    Time::set_fixedDeltaTime(dt);
    SphereCollider* s = Ball("Ball" + std::to_string(dt), {0, 0, 0}, 0.5f);
    for (int i = 0; i < 50; ++i) engine().Step(0.02f);  // one second
    EXPECT_NEAR(s->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
    Object::DestroyImmediate(s->gameObject());
  }
}

}  // namespace
}  // namespace fw::test
