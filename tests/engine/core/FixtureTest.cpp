// The scene fixture's own helpers: running until a condition holds, fixed steps, and
// the reset of process-wide state between tests.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

class Stepper : public Behaviour {
 public:
  int steps = 0;
  bool ready = false;
  void FixedUpdate() override { ++steps; }
  Routine ReadyIn(float seconds) {
    co_await Wait(seconds);
    ready = true;
  }
};

// A listener left behind by code that ran before any test.
Event<> g_leftover;
const int g_added = [] {
  static int key;
  g_leftover.Add(&key, [] {});
  return 1;
}();

class FixtureTest : public GameFixture {
 public:
  // For the failure checks, whose statements cannot reach protected members.
  bool TimesOut() { return RunUntil([] { return false; }, 1.0f, "the door"); }
  void OneFixedStep() { FixedSteps(1); }

 protected:
  static inline FixtureTest* self = nullptr;
  void SetUp() override { self = this; }
  Stepper* stepper = GameObject::Create("s")->AddComponent<Stepper>();
};

TEST_F(FixtureTest, RunUntilStopsWhenTheConditionHolds) {
  stepper->StartCoroutine(stepper->ReadyIn(2.0f));
  EXPECT_TRUE(RunUntil([this] { return stepper->ready; }, 5.0f, "ready"));
  EXPECT_NEAR(Time::time(), 2.0f, kFrame + 1e-4f);
  // Already true: no frame runs.
  const auto frame = Time::frameCount();
  EXPECT_TRUE(RunUntil([this] { return stepper->ready; }, 5.0f));
  EXPECT_EQ(Time::frameCount(), frame);
}

TEST_F(FixtureTest, RunUntilTimesOutInRealTimeEvenWhenPaused) {
  Time::set_timeScale(0);
  const auto frame = Time::frameCount();
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(self->TimesOut()),
                          "the door did not hold within 1 s");
  EXPECT_EQ(Time::frameCount() - frame, 60u);
}

TEST_F(FixtureTest, FixedStepsRunsExactlyThatMany) {
  const float scales[] = {1.0f, 0.5f, 0.05f, 2.0f};
  int total = 0;
  for (float scale : scales) {
    SCOPED_TRACE(scale);
    Time::set_timeScale(scale);
    FixedSteps(7);
    total += 7;
    EXPECT_EQ(stepper->steps, total);
  }
  Time::set_timeScale(0);
  EXPECT_NONFATAL_FAILURE(self->OneFixedStep(), "time scale 0");
  EXPECT_EQ(stepper->steps, total);
}

TEST_F(FixtureTest, StaticEventsStartEmpty) {
  EXPECT_EQ(g_added, 1);
  EXPECT_EQ(g_leftover.Count(), 0) << "the fixture clears static events' listeners when it starts";
  int key = 0;
  g_leftover.Add(&key, [] {});
  bool reset = false;
  Statics::Add(&reset, [&reset] { reset = true; });
  Statics::ResetAll();
  Statics::Remove(&reset);
  EXPECT_TRUE(reset);
  EXPECT_EQ(g_leftover.Count(), 0);
}

}  // namespace
}  // namespace fw::test
