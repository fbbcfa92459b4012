/*
 * Tests Tween's delayed calls: when they fire, where in the frame they run, and what cancels them.
 * Each test creates an Engine, schedules lambdas that count or record frame numbers, and advances
 * time with Step or RunFor. Tween's functions are static and act on the current engine, so an
 * Engine must exist before anything is scheduled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/tween/Tween.h"

namespace fw {
namespace {

// At 0.1 s a frame, a delay of 0.5 s falls due in frame 5.
constexpr float kFrame = 0.1f;

// Notes the frame number of every Update and LateUpdate, to place delayed calls in
// the frame order.
class FrameMarks : public Behaviour {
 public:
  // Not owned and not checked for null, so it must be set before the first step runs Update.
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("update"); }
  void LateUpdate() override { log->push_back("late"); }
};

// Ten frames are twice the delay, so a call that repeated would show up as a second entry.
TEST(TweenTest, FiresOnceInTheFrameItsDelayIsReached) {
  Engine engine;
  std::vector<std::uint64_t> firedAt;
  Tween::DelayedCall(0.5f, [&] { firedAt.push_back(Time::frameCount()); });
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);
  EXPECT_EQ(firedAt, (std::vector<std::uint64_t>{5}));
  EXPECT_EQ(Tween::PendingCount(), 0);
}

TEST(TweenTest, RunsBetweenUpdateAndLateUpdate) {
  Engine engine;
  std::vector<std::string> log;
  auto* go = GameObject::Create("marks");
  go->AddComponent<FrameMarks>()->log = &log;
  engine.Step(kFrame);
  // Drops the first frame's marks, leaving exactly one frame to compare. A zero delay does not run
  // on the spot but waits for the next step.
  log.clear();
  Tween::DelayedCall(0.0f, [&] { log.push_back("call"); });
  engine.Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "call", "late"}));
}

TEST(TweenTest, StandsStillAtTimeScaleZeroAndFiresAfterResuming) {
  Engine engine;
  int calls = 0;
  std::uint64_t firedAt = 0;
  Tween::DelayedCall(1.0f, [&] {
    ++calls;
    firedAt = Time::frameCount();
  });
  for (int i = 0; i < 4; ++i) engine.Step(kFrame);  // 0.4 s of game time
  Time::set_timeScale(0);
  for (int i = 0; i < 50; ++i) engine.Step(kFrame);  // 5 s of real time, none of game time
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tween::PendingCount(), 1);
  Time::set_timeScale(1);
  for (int i = 0; i < 5; ++i) engine.Step(kFrame);  // 0.9 s
  EXPECT_EQ(calls, 0);
  engine.Step(kFrame);  // 1.0 s
  EXPECT_EQ(calls, 1);
  // Frames are counted even while game time stands still: 4 + 50 + 6 = 60.
  EXPECT_EQ(firedAt, 60u);
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);
  EXPECT_EQ(calls, 1);
}

TEST(TweenTest, FloatFrameLengthsThatFallShortStillReachTheDelay) {
  // 0.02f is a little under 0.02: 100 frames of it add up to slightly less than 2.
  Engine engine;
  std::uint64_t firedAt = 0;
  Tween::DelayedCall(2.0f, [&] { firedAt = Time::frameCount(); });
  // Comparing such a sum directly with the delay would fire one frame late, in frame 101, so the
  // due check has to allow for rounding.
  engine.RunFor(3.0f, 0.02f);
  EXPECT_EQ(firedAt, 100u);
}

TEST(TweenTest, CancelledCallNeverRuns) {
  Engine engine;
  int a = 0, b = 0;
  DelayedCallId ida = Tween::DelayedCall(0.3f, [&] { ++a; });
  // Shares the delay of the cancelled call, to show that cancelling goes by id.
  Tween::DelayedCall(0.3f, [&] { ++b; });
  engine.Step(kFrame);
  EXPECT_TRUE(Tween::IsPending(ida));
  EXPECT_TRUE(Tween::Cancel(ida));
  EXPECT_FALSE(Tween::IsPending(ida));
  EXPECT_FALSE(Tween::Cancel(ida));  // second cancel: nothing left to cancel
  engine.RunFor(1.0f, kFrame);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(TweenTest, CallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
  Engine engine;
  int second = 0;
  DelayedCallId later = 0;
  // `later` is captured by reference and still 0 here; it is read when the call runs, after the
  // next line has set it. Both calls fall due together, so pending state must be looked at before
  // each call and not once per frame.
  Tween::DelayedCall(0.2f, [&] { Tween::Cancel(later); });
  later = Tween::DelayedCall(0.2f, [&] { ++second; });
  engine.RunFor(1.0f, kFrame);
  EXPECT_EQ(second, 0);
}

TEST(TweenTest, CallMadeInsideACallWaitsForTheNextFrame) {
  Engine engine;
  std::vector<std::uint64_t> frames;
  Tween::DelayedCall(0.1f, [&] {
    frames.push_back(Time::frameCount());
    // Already due when it is made, yet it must wait for frame 2. Otherwise a call that reschedules
    // itself with zero delay would never let the frame end.
    Tween::DelayedCall(0.0f, [&] { frames.push_back(Time::frameCount()); });
  });
  engine.RunFor(0.5f, kFrame);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST(TweenTest, DestroyedOwnerSilencesItsCalls) {
  Engine engine;
  int owned = 0, unbound = 0, survivor = 0;
  auto* doomed = GameObject::Create("doomed");
  auto* kept = GameObject::Create("kept");
  Tween::DelayedCall(doomed, 0.5f, [&] { ++owned; });
  Tween::DelayedCall(0.5f, [&] { ++unbound; });
  Tween::DelayedCall(kept, 0.5f, [&] { ++survivor; });
  engine.Step(kFrame);
  // Destroyed after one frame, well before the calls are due in frame 5. Only the call bound to
  // this object is dropped.
  Object::Destroy(doomed);
  engine.RunFor(1.0f, kFrame);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(unbound, 1);
  EXPECT_EQ(survivor, 1);
}

TEST(TweenTest, OwnerPendingDestructionInTheDueFrameIsNotCalled) {
  Engine engine;
  int calls = 0;
  auto* go = GameObject::Create("owner");
  DelayedCallId id = Tween::DelayedCall(go, 0.1f, [&] { ++calls; });
  Object::Destroy(go);  // takes effect at the end of the next frame, after the call is due
  // The call stops being pending as soon as Destroy is called, although the object itself lasts
  // until the end of the frame.
  EXPECT_FALSE(Tween::IsPending(id));
  engine.Step(kFrame);
  EXPECT_EQ(calls, 0);
}

TEST(TweenTest, CancelAllTakesOnlyThatOwnersCalls) {
  Engine engine;
  int a = 0, b = 0;
  auto* ga = GameObject::Create("a");
  auto* gb = GameObject::Create("b");
  Tween::DelayedCall(ga, 0.1f, [&] { ++a; });
  Tween::DelayedCall(ga, 0.2f, [&] { ++a; });
  Tween::DelayedCall(gb, 0.1f, [&] { ++b; });
  // Returns how many calls it removed, whatever their delays.
  EXPECT_EQ(Tween::CancelAll(ga), 2);
  engine.RunFor(0.5f, kFrame);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(TweenTest, EachEngineKeepsItsOwnCalls) {
  int outerCalls = 0;
  Engine outer;
  Tween::DelayedCall(0.1f, [&] { ++outerCalls; });
  {
    Engine inner;  // current while it lives
    int innerCalls = 0;
    Tween::DelayedCall(0.1f, [&] { ++innerCalls; });
    // Advances only the inner engine's time, so the outer call stays pending although its delay is
    // the same.
    inner.Step(kFrame);
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(outerCalls, 0);
  }
  // With the inner engine gone, the outer one still holds its call and fires it on its own first
  // step.
  outer.Step(kFrame);
  EXPECT_EQ(outerCalls, 1);
}

}  // namespace
}  // namespace fw
