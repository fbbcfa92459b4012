/*
 * Runs countdown timers on a real Engine stepped in fixed frames and checks which callbacks come,
 * in which frame and with what value. A Journal hands its two callbacks to a timer and records
 * their calls in one list, so updates and completions can be compared in order. Two parameterised
 * suites cover full runs and cancels; the single tests cover time scale, owners, chained timers
 * and the end of the engine. The engine must exist before a timer is registered, and callbacks are
 * expected only while it steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/countdown_timer/CountdownTimer.h"

namespace fw {
namespace {

// Every callback of one timer, in order, with the frame it ran in.
struct Journal {
  // Completions and updates share one type so that their order is kept; a completion stores 0 as
  // its elapsed time.
  struct Entry {
    bool complete;
    float elapsed;  // update only
    std::uint64_t frame;
  };
  std::vector<Entry> entries;

  // The callback holds a pointer to this journal, so the journal must stay in place for as long as
  // the timer can still call it.
  CountdownTimer::CompleteFn OnComplete() {
    return [this] { entries.push_back({true, 0, Time::frameCount()}); };
  }
  CountdownTimer::UpdateFn OnUpdate() {
    return [this](float e) { entries.push_back({false, e, Time::frameCount()}); };
  }
  int Completions() const {
    int n = 0;
    for (auto& e : entries) n += e.complete ? 1 : 0;
    return n;
  }
  // An entry that is not a completion is an update.
  int Updates() const { return static_cast<int>(entries.size()) - Completions(); }
  // Searches from the back and skips a final completion entry. Returns -1 if there was no update,
  // a value that elapsed time cannot have.
  float LastElapsed() const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (!it->complete) return it->elapsed;
    return -1;
  }
};

struct RunCase {
  float duration;
  float frame;
  std::uint64_t completionFrame;  // first frame whose game time reaches the duration
};

// GoogleTest uses this to print the parameter when a case fails.
std::ostream& operator<<(std::ostream& os, const RunCase& c) {
  return os << "duration " << c.duration << " s, frames of " << c.frame << " s";
}

class CountdownRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(CountdownRunTest, UpdatesEveryFrameUpToTheDurationThenCompletesOnce) {
  const RunCase c = GetParam();
  Engine engine;
  Journal j;
  auto timer = CountdownTimer::Register(c.duration, j.OnComplete(), j.OnUpdate());
  // The 30 extra frames would show a second completion or an update that comes too late.
  const int frames = static_cast<int>(c.completionFrame) + 30;
  for (int i = 0; i < frames; ++i) engine.Step(c.frame);

  const float duration = timer->duration();
  EXPECT_EQ(duration, std::max(c.duration, 0.0f));  // negative durations count as 0
  ASSERT_EQ(j.Completions(), 1);
  // Must stop the test here: the index size() - 2 below would wrap around with fewer than two
  // entries.
  ASSERT_GE(j.entries.size(), 2u);
  // One update in each frame from the first to the completion frame, then the completion.
  EXPECT_EQ(j.Updates(), static_cast<int>(c.completionFrame));
  EXPECT_TRUE(j.entries.back().complete);
  EXPECT_EQ(j.entries.back().frame, c.completionFrame);
  // The entry before the completion: the last update comes in the same frame, ahead of it.
  const auto& last = j.entries[j.entries.size() - 2];
  EXPECT_EQ(last.frame, c.completionFrame);
  // Exact equality, because the last update reports the duration itself and not the sum of the
  // frames. With 0.25 s the third frame ends at 0.3 but 0.25 is reported.
  EXPECT_EQ(last.elapsed, duration);  // exactly
  float previous = 0;
  // Leaves out the completion at the end. Frames count from 1, so entry i belongs to frame i + 1,
  // which proves that no frame was skipped or updated twice.
  for (size_t i = 0; i + 1 < j.entries.size(); ++i) {
    EXPECT_EQ(j.entries[i].frame, i + 1);
    EXPECT_LE(j.entries[i].elapsed, duration);
    EXPECT_GE(j.entries[i].elapsed, previous);
    previous = j.entries[i].elapsed;
  }
  EXPECT_TRUE(timer->isCompleted());
  EXPECT_EQ(timer->GetTimeRemaining(), 0.0f);
  EXPECT_EQ(CountdownTimer::RunningCount(), 0);
}

// The long case adds up 7200 frames of 1/60 s, where rounding errors in the sum must not move the
// completion by a frame.
INSTANTIATE_TEST_SUITE_P(Durations, CountdownRunTest,
                         testing::Values(RunCase{2.0f, 0.1f, 20},
                                         RunCase{2.0f, 0.02f, 100},  // 0.02f falls short of 0.02
                                         RunCase{1.0f, 1.0f / 60, 60},
                                         RunCase{0.25f, 0.1f, 3},   // overshoots: reports 0.25, not 0.3
                                         RunCase{0.0f, 0.1f, 1},    // completes in the first frame
                                         RunCase{-3.0f, 0.1f, 1},   // counts as 0
                                         RunCase{120.0f, 1.0f / 60, 7200}));

// The expected remainder is the duration less the frames that have run, including the frame whose
// update cancels: 2.0 - 0.7 = 1.3 for Midway, 2.0 - 0.5 = 1.5 for FromItsOwnUpdate.
struct CancelCase {
  const char* name;
  float duration;
  int framesBefore;       // frames of 0.1 s before the cancel
  bool fromUpdate;        // cancelled by its own update callback in the next frame
  float expectedRemaining;
};

std::ostream& operator<<(std::ostream& os, const CancelCase& c) { return os << c.name; }

class CountdownCancelTest : public testing::TestWithParam<CancelCase> {};

// The hardest case cancels in frame 20, when the full 2.0 s have elapsed and the completion is due
// right after the update. The cancel must still prevent it.
TEST_P(CountdownCancelTest, StopsBothCallbacksAndFreezesTheRemainingTime) {
  const CancelCase c = GetParam();
  Engine engine;
  Journal j;
  // Declared ahead of Register() because the callback captures it by reference. It is assigned by
  // the time the first step runs the callback.
  std::shared_ptr<CountdownTimer> timer;
  auto onUpdate = j.OnUpdate();
  timer = CountdownTimer::Register(c.duration, j.OnComplete(), [&, onUpdate](float e) {
    onUpdate(e);
    if (c.fromUpdate && Time::frameCount() == static_cast<std::uint64_t>(c.framesBefore) + 1) timer->Cancel();
  });
  for (int i = 0; i < c.framesBefore; ++i) engine.Step(0.1f);
  // Uses the static Cancel() here and the member function in the callback, so both ways are
  // covered.
  if (!c.fromUpdate) CountdownTimer::Cancel(timer);
  else engine.Step(0.1f);
  const size_t seen = j.entries.size();

  EXPECT_TRUE(timer->isCancelled());
  EXPECT_NEAR(timer->GetTimeRemaining(), c.expectedRemaining, 1e-5);
  // Another 5 s, well past the 2 s duration, so a timer that was still running would have
  // completed.
  for (int i = 0; i < 50; ++i) engine.Step(0.1f);
  EXPECT_EQ(j.entries.size(), seen);
  EXPECT_EQ(j.Completions(), 0);
  EXPECT_NEAR(timer->GetTimeRemaining(), c.expectedRemaining, 1e-5);
  EXPECT_FLOAT_EQ(timer->GetTimeElapsed() + timer->GetTimeRemaining(), timer->duration());
  EXPECT_FALSE(timer->isCompleted());
}

// The last argument names each case after its text, which is why the names have only letters:
// GoogleTest does not accept spaces or punctuation there.
INSTANTIATE_TEST_SUITE_P(Cancels, CountdownCancelTest,
                         testing::Values(CancelCase{"BeforeTheFirstFrame", 2.0f, 0, false, 2.0f},
                                         CancelCase{"Midway", 2.0f, 7, false, 1.3f},
                                         CancelCase{"FromItsOwnUpdate", 2.0f, 4, true, 1.5f},
                                         CancelCase{"InTheLastFrameBeforeCompletion", 2.0f, 19, true, 0.0f}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// Cancels the timer from its Update, as a game component reacting to an event does:
// before the timer's own update of that frame.
class Canceller : public Behaviour {
 public:
  std::shared_ptr<CountdownTimer> timer;
  std::uint64_t atFrame = 0;
  float remainingAtCancel = -1;
  void Update() override {
    // Acts in one frame only, so the remainder is read once, directly after the cancel.
    if (Time::frameCount() != atFrame) return;
    timer->Cancel();
    remainingAtCancel = timer->GetTimeRemaining();
  }
};

TEST(CountdownTimerTest, CancelInAComponentUpdateCountsThatFramesTime) {
  Engine engine;
  auto* c = GameObject::Create("canceller")->AddComponent<Canceller>();
  engine.Step(0.1f);  // Start, then the first Update; time 0.1
  Journal j;
  c->timer = CountdownTimer::Register(2.0f, j.OnComplete(), j.OnUpdate());
  c->atFrame = 6;  // 0.5 s after registration; the timer's own update of frame 5 saw 0.4
  // Ends 3 s later, beyond the 2 s duration, so a cancel that failed would show as a completion.
  engine.RunFor(3.0f, 0.1f);
  // The timer made no update in frame 6, but that frame's 0.1 s still counts: the last report is
  // 0.4 while the remainder is 1.5 and not 1.6.
  EXPECT_NEAR(j.LastElapsed(), 0.4f, 1e-5);
  EXPECT_NEAR(c->remainingAtCancel, 1.5f, 1e-5);
  EXPECT_NEAR(c->timer->GetTimeRemaining(), 1.5f, 1e-5);
  EXPECT_EQ(j.Completions(), 0);
}

// With scale 0 the engine still steps and the timer still calls its update, but game time stands
// still. Running on at scale 1 continues from 0.4 s.
TEST(CountdownTimerTest, TimeScaleZeroFreezesElapsedAndRemaining) {
  Engine engine;
  Journal j;
  auto timer = CountdownTimer::Register(1.0f, j.OnComplete(), j.OnUpdate());
  for (int i = 0; i < 4; ++i) engine.Step(0.1f);
  Time::set_timeScale(0);
  const float remaining = timer->GetTimeRemaining();
  const size_t before = j.entries.size();
  for (int i = 0; i < 100; ++i) engine.Step(0.1f);
  EXPECT_NEAR(remaining, 0.6f, 1e-5);
  // Exact, unlike the 0.6 above: no time is added during the pause, so no rounding can creep in.
  EXPECT_EQ(timer->GetTimeRemaining(), remaining);
  EXPECT_EQ(j.Completions(), 0);
  // Updates go on every frame, all with the frozen value.
  ASSERT_EQ(j.entries.size(), before + 100);
  const float frozen = j.entries[before - 1].elapsed;
  EXPECT_NEAR(frozen, 0.4f, 1e-5);
  for (size_t i = before; i < j.entries.size(); ++i) EXPECT_EQ(j.entries[i].elapsed, frozen);
  Time::set_timeScale(1);
  // Five frames bring 0.4 to 0.9, still short of 1.0; the sixth completes.
  for (int i = 0; i < 5; ++i) engine.Step(0.1f);
  EXPECT_EQ(j.Completions(), 0);
  engine.Step(0.1f);
  EXPECT_EQ(j.Completions(), 1);
  EXPECT_EQ(j.LastElapsed(), 1.0f);
}

// The timer ends in the second of five frames. Completion is final: a later cancel must not turn
// it into a cancelled timer or change its remainder.
TEST(CountdownTimerTest, CancelAfterCompletionChangesNothing) {
  Engine engine;
  Journal j;
  auto timer = CountdownTimer::Register(0.2f, j.OnComplete(), j.OnUpdate());
  engine.RunFor(0.5f, 0.1f);
  timer->Cancel();
  EXPECT_TRUE(timer->isCompleted());
  EXPECT_FALSE(timer->isCancelled());
  EXPECT_EQ(timer->GetTimeRemaining(), 0.0f);
  CountdownTimer::Cancel(nullptr);  // null-safe
}

TEST(CountdownTimerTest, DestroyedOwnerCancelsSilently) {
  Engine engine;
  Journal j;
  auto* owner = GameObject::Create("owner");
  // This overload ties the timer to a GameObject.
  auto timer = CountdownTimer::Register(owner, 1.0f, j.OnComplete(), j.OnUpdate());
  for (int i = 0; i < 3; ++i) engine.Step(0.1f);
  Object::Destroy(owner);
  engine.RunFor(2.0f, 0.1f);
  // Three updates from the three frames before Destroy() and none after it, although the engine
  // ran for another 2 s.
  EXPECT_EQ(j.Updates(), 3);
  EXPECT_EQ(j.Completions(), 0);
  EXPECT_TRUE(timer->isCancelled());
}

// The first timer completes in frame 1 and registers the second from inside that callback. The
// second must not be updated in the same pass.
TEST(CountdownTimerTest, TimerRegisteredOnCompletionStartsNextFrame) {
  Engine engine;
  Journal second;
  std::shared_ptr<CountdownTimer> next;
  auto first = CountdownTimer::Register(0.1f, [&] {
    next = CountdownTimer::Register(0.1f, second.OnComplete(), second.OnUpdate());
  });
  engine.Step(0.1f);
  ASSERT_TRUE(next);
  EXPECT_TRUE(second.entries.empty());
  engine.Step(0.1f);
  // Frame 2 brings both an update and the completion, since its 0.1 s is the whole duration
  // counted from frame 1.
  ASSERT_EQ(second.entries.size(), 2u);
  EXPECT_EQ(second.entries[0].elapsed, 0.1f);
  EXPECT_TRUE(second.entries[1].complete);
}

// The shared pointer's use count shows who still holds the callbacks' captures.
TEST(CountdownTimerTest, DoneTimerReleasesItsCallbacksButKeepsItsValues) {
  auto captured = std::make_shared<int>(0);
  std::shared_ptr<CountdownTimer> timer;
  {
    // The inner block ends the engine before the last check, while the timer handle outside it
    // lives on.
    Engine engine;
    timer = CountdownTimer::Register(5.0f, [captured] {}, [captured](float) {});
    // The local pointer and one copy in each of the two callbacks.
    EXPECT_EQ(captured.use_count(), 3);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    timer->Cancel();
    // The count is read after one more step, by which the cancelled timer must have dropped both
    // callbacks.
    engine.Step(0.1f);
    EXPECT_EQ(captured.use_count(), 1);
  }
  EXPECT_NEAR(timer->GetTimeRemaining(), 4.0f, 1e-5);  // the engine is gone; the handle is not
}

// The timer is never cancelled by hand: leaving the block destroys the engine with 1 s of the 5 s
// elapsed, and the handle must then read as cancelled with 4 s left.
TEST(CountdownTimerTest, DestroyingTheEngineCancelsRunningTimers) {
  std::shared_ptr<CountdownTimer> timer;
  {
    Engine engine;
    // Null stands for no update callback, and the timer runs without one.
    timer = CountdownTimer::Register(5.0f, [] {}, nullptr);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
  }
  EXPECT_TRUE(timer->isCancelled());
  EXPECT_NEAR(timer->GetTimeRemaining(), 4.0f, 1e-5);
}

}  // namespace
}  // namespace fw
