/*
 * Checks when coroutines resume and when their frames are destroyed. Runner and SelfStopper hold
 * small routines that append to a log, and the tests step the engine in frames of 0.1 s and
 * compare that log. An Alive guard inside a routine counts living coroutine frames, which shows
 * whether a stopped routine was freed or merely not resumed. StartCoroutine runs the body up to
 * its first wait, so some lines appear before any frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

namespace fw::test {
namespace {

constexpr float kFrame = 0.1f;

// Lives as a local of a coroutine, so the count falls when the body ends or its suspended frame is
// destroyed. It keeps a pointer, so the counter has to outlive the coroutine frame.
struct Alive {
  int* count;
  explicit Alive(int* c) : count(c) { ++*count; }
  ~Alive() { --*count; }
};

class Runner : public Behaviour {
 public:
  std::vector<std::string> log;
  int alive = 0;
  bool flag = false;
  // Marks each frame in the log, which lets a test see whether a routine resumed before or after
  // LateUpdate.
  void LateUpdate() override { log.push_back("late"); }

  Routine GameWait() {
    Alive guard(&alive);
    log.push_back("begin");
    co_await Wait(1.0f);
    log.push_back("after 1s");
  }
  Routine RealWait() {
    co_await WaitRealtime(0.5f);
    log.push_back("after real 0.5s");
  }
  Routine Frames() {
    co_await NextFrame();
    log.push_back("next frame");
    co_await EndOfFrame();
    log.push_back("end of frame");
  }
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag");
  }
  Routine Inner() {
    log.push_back("inner begin");
    co_await Wait(0.5f);
    log.push_back("inner end");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer end");
  }
  Routine Spin() {
    for (;;) {
      // The wait has to suspend even for zero seconds, or this endless loop would never give
      // control back to the engine.
      co_await Wait(0.0f);
      log.push_back("spin");
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  // Members are initialised in the order they are declared, so the engine exists before this
  // object is created. Keep it above this line.
  Runner* runner = GameObject::Create("r")->AddComponent<Runner>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
};

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZero) {
  runner->StartCoroutine(runner->GameWait());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"begin"})) << "runs at once up to the first wait";
  Time::set_timeScale(0);
  Frames(30);
  // One "begin" plus one "late" for each of the 30 frames, so a resumed routine would show up as a
  // 32nd line.
  EXPECT_EQ(runner->log.size(), 1u + 30u);  // only the LateUpdates
  Time::set_timeScale(1);
  Frames(9);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after 1s"), 0);
  Frames(1);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after 1s"), 1);
  EXPECT_EQ(runner->alive, 0);
}

TEST_F(RoutineTest, RealTimeWaitRunsAtTimeScaleZero) {
  Time::set_timeScale(0);
  runner->StartCoroutine(runner->RealWait());
  // Four frames make 0.4 s, short of the 0.5 s wait, and the fifth reaches it although game time
  // stands still.
  Frames(4);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after real 0.5s"), 0);
  Frames(1);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "after real 0.5s"), 1);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
  runner->StartCoroutine(runner->Frames());
  Frames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"next frame", "late", "end of frame"}));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  runner->StartCoroutine(runner->Until());
  Frames(3);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "flag"), 0);
  runner->flag = true;
  Frames(1);
  // The check in the first frame found the flag false and logged nothing, so the first line comes
  // from LateUpdate.
  EXPECT_EQ(runner->log.front(), "late");
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "flag"), 1);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  runner->StartCoroutine(runner->Outer());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"inner begin"}));
  Frames(5);
  // Takes out the frame marks so that the routines' own lines can be compared alone. Five frames
  // cover Inner's 0.5 s, and Outer goes on in that same frame.
  runner->log.erase(std::remove(runner->log.begin(), runner->log.end(), "late"), runner->log.end());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, ZeroWaitInALoopResumesOncePerFrame) {
  runner->StartCoroutine(runner->Spin());
  Frames(3);
  EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "spin"), 3);
}

TEST_F(RoutineTest, EndsWithDeactivationDestructionAndStop) {
  struct Case {
    const char* name;
    std::function<void(Runner*, RoutineId)> end;
  };
  std::vector<Case> cases = {
      {"deactivated", [](Runner* r, RoutineId) { r->gameObject()->SetActive(false); }},
      {"destroyed", [](Runner* r, RoutineId) { Object::Destroy(r->gameObject()); }},
      {"stopped", [](Runner* r, RoutineId id) { r->StopCoroutine(id); }},
      {"all stopped", [](Runner* r, RoutineId) { r->StopAllCoroutines(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runner* r = GameObject::Create(c.name)->AddComponent<Runner>();
    // Points into the component, so it is valid only as long as the component is.
    int* alive = &r->alive;
    RoutineId id = r->StartCoroutine(r->GameWait());
    EXPECT_EQ(*alive, 1);
    EXPECT_EQ(engine.RoutineCount(r), 1);
    c.end(r, id);
    Frames(1);
    // After the frame, a destroyed object's component may be gone, so neither r nor alive may be
    // read in that case.
    if (std::string(c.name) != "destroyed") {
      EXPECT_EQ(*alive, 0) << "the routine's frame is destroyed";
      EXPECT_EQ(engine.RoutineCount(r), 0);
      r->gameObject()->SetActive(true);
      // Twenty frames are 2 s, twice the routine's wait, so a routine brought back by the
      // reactivation would have logged by then.
      Frames(20);
      EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "after 1s"), 0);
    }
  }
}

// A routine that ends itself keeps running to its next wait; its frame (and its
// locals) go only after it has suspended, never while it runs.
class SelfStopper : public Behaviour {
 public:
  int alive = 0;
  std::vector<std::string> log;
  // Set from the result of StartCoroutine, so it is not known until the first part of the body has
  // run.
  RoutineId id = 0;
  std::function<void(SelfStopper*)> stop;
  Routine Body() {
    Alive guard(&alive);
    // Waits a frame before stopping, because StartCoroutine has to return before id holds this
    // routine's number.
    co_await NextFrame();
    stop(this);
    log.push_back("alive after stop: " + std::to_string(alive));
    co_await NextFrame();
    log.push_back("resumed after stop");
  }
  Routine Inner() {
    Alive guard(&alive);
    co_await NextFrame();
    stop(this);
    // Outer's guard and Inner's guard both count here, so the expected value is 2, against 1 for
    // Body.
    log.push_back("inner alive after stop: " + std::to_string(alive));
    co_await NextFrame();
    log.push_back("inner resumed after stop");
  }
  Routine Outer() {
    Alive guard(&alive);
    co_await Inner();
    log.push_back("outer resumed after stop");
  }
};

TEST_F(RoutineTest, ARoutineThatStopsItselfIsFreedAfterItSuspends) {
  struct Case {
    const char* name;
    std::function<void(SelfStopper*)> stop;
    bool nested;
  };
  const std::vector<Case> cases = {
      {"deactivates its object", [](SelfStopper* s) { s->gameObject()->SetActive(false); }, false},
      {"StopAllCoroutines", [](SelfStopper* s) { s->StopAllCoroutines(); }, false},
      {"StopCoroutine of its own id", [](SelfStopper* s) { s->StopCoroutine(s->id); }, false},
      {"nested, deactivates", [](SelfStopper* s) { s->gameObject()->SetActive(false); }, true},
      {"nested, StopAllCoroutines", [](SelfStopper* s) { s->StopAllCoroutines(); }, true},
      {"nested, StopCoroutine", [](SelfStopper* s) { s->StopCoroutine(s->id); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* g = GameObject::Create(c.name);
    auto* s = g->AddComponent<SelfStopper>();
    s->stop = c.stop;
    // For a nested case the id belongs to Outer, yet stopping it from inside Inner has to end
    // both.
    s->id = s->StartCoroutine(c.nested ? s->Outer() : s->Body());
    Frames(1);
    EXPECT_EQ(s->log, (std::vector<std::string>{std::string(c.nested ? "inner " : "") + "alive after stop: " +
                                                (c.nested ? "2" : "1")}))
        << "the body goes on to its next wait with its locals alive";
    // Reading s is fine here since none of the cases destroys the object. The count reaches 0 in
    // the same frame as the stop, once the body has come to its second wait.
    EXPECT_EQ(s->alive, 0) << "then the frame is freed";
    EXPECT_EQ(engine.RoutineCount(s), 0);
    g->SetActive(true);
    Frames(3);
    EXPECT_EQ(s->log.size(), 1u) << "never resumed again";
  }
}

TEST_F(RoutineTest, AComponentWithoutAnObjectCannotStartRoutines) {
  Runner loose;
  // An id of 0 means that nothing was started.
  EXPECT_EQ(loose.StartCoroutine(loose.GameWait()), 0u);
  EXPECT_EQ(loose.alive, 0);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  runner->gameObject()->SetActive(false);
  EXPECT_EQ(runner->StartCoroutine(runner->GameWait()), 0u);
  EXPECT_EQ(runner->alive, 0);
}

}  // namespace
}  // namespace fw::test
