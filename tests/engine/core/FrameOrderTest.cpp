// The frame's fixed steps, the execution order of component types and the order of
// services within a phase and at teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace fw::test {
namespace {

using Lines = std::vector<std::string>;

// A function-local static is built on first use, so the list exists whenever a component or a
// service destructor pushes to it. All the tests in this file share it, which is why each fixture
// or test that reads it clears it first.
Lines& Log() {
  static Lines lines;
  return lines;
}

class FixedCounter : public Behaviour {
 public:
  int steps = 0;
  // Overwritten on each step, so a test reads the values of the last step that ran.
  float deltaSeen = 0, unscaledSeen = 0;
  bool inStepSeen = false;
  void FixedUpdate() override {
    ++steps;
    deltaSeen = Time::deltaTime();
    unscaledSeen = Time::unscaledDeltaTime();
    inStepSeen = Time::inFixedTimeStep();
    Log().push_back("FixedUpdate");
  }
};

// Stands in for physics: notes its two fixed-step phases.
class StepService : public EngineService {
 public:
  int steps = 0;
  void FixedStep() override {
    ++steps;
    Log().push_back("FixedStep");
  }
  void AfterFixedStep() override { Log().push_back("AfterFixedStep"); }
  int Order() const override { return ServiceOrder::kPhysics; }
};

class FixedStepTest : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  // Members are built in declaration order, so the engine has to come first: the two initialisers
  // below need it already running.
  Engine engine;
  FixedCounter* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
  // The first request for a service makes it. Without this line no StepService would exist and the
  // log would hold only FixedUpdate lines.
  StepService& physics = engine.Service<StepService>();
};

TEST_F(FixedStepTest, StepsPerFrameLength) {
  struct Case {
    float frame, fixedDelta;
    int frames, steps;
  };
  // The expected count is total time over step length: 60 frames of 1/60 s make 1 s, and 1 / 0.02
  // = 50; 10 frames of 0.05 s make 0.5 s, and 0.5 / 0.02 = 25. Counts are compared exactly, so
  // losing a single step to float rounding fails a case.
  const Case cases[] = {
      {1.0f / 60, 0.02f, 60, 50},  // one second of 60 Hz frames, 50 Hz physics
      {0.02f, 0.02f, 10, 10},      // frame and step the same length
      {0.05f, 0.02f, 10, 25},      // two or three steps a frame
      {0.01f, 0.02f, 10, 5},       // a step every second frame
      {1.0f / 30, 0.01f, 30, 100}, // within the cap of 8 a frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " step " << c.fixedDelta);
    // A new engine for each case keeps left-over time from one case out of the next. The fixture's
    // engine is still alive; Create and the Time call take no engine argument, and the counts hold
    // only if they act on this newer one.
    Engine e;
    Time::set_fixedDeltaTime(c.fixedDelta);
    auto* f = GameObject::Create("f")->AddComponent<FixedCounter>();
    auto& s = e.Service<StepService>();
    for (int i = 0; i < c.frames; ++i) e.Step(c.frame);
    EXPECT_EQ(f->steps, c.steps);
    EXPECT_EQ(s.steps, c.steps) << "the physics step runs once per fixed step";
  }
}

TEST_F(FixedStepTest, EachStepRunsFixedUpdateThenPhysicsThenEvents) {
  engine.Step(0.04f);  // two steps
  // The two steps are complete rounds, one after the other. Batching both FixedUpdate calls before
  // the physics would give the same counts but another order, which this list rejects.
  EXPECT_EQ(Log(), (Lines{"FixedUpdate", "FixedStep", "AfterFixedStep", "FixedUpdate", "FixedStep",
                          "AfterFixedStep"}));
  EXPECT_TRUE(counter->inStepSeen);
  EXPECT_FALSE(Time::inFixedTimeStep());
  EXPECT_FLOAT_EQ(counter->deltaSeen, 0.02f);
}

TEST_F(FixedStepTest, NoStepsAtTimeScaleZero) {
  Time::set_timeScale(0);
  // Two real seconds, which would be 100 steps at full speed.
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_EQ(physics.steps, 0);
  EXPECT_TRUE(Log().empty());
  // Back at full speed the paused time is not made up for.
  Time::set_timeScale(1);
  // One step's worth of time gives one step. Had the two paused seconds been saved up, several
  // steps would run here.
  engine.Step(0.02f);
  EXPECT_EQ(counter->steps, 1);
}

TEST_F(FixedStepTest, SlowMotionStepsInGameTimeAndKnowsTheirRealLength) {
  Time::set_timeScale(0.5f);
  // 60 frames of 1/60 s at scale 0.5 make 0.5 game seconds, and 0.5 / 0.02 = 25 steps.
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);  // one real second, half a game second
  EXPECT_EQ(counter->steps, 25);
  // The real length of a step is the game length over the scale: 0.02 / 0.5 = 0.04.
  EXPECT_FLOAT_EQ(Time::fixedUnscaledDeltaTime(), 0.04f);
  EXPECT_FLOAT_EQ(counter->deltaSeen, 0.02f);
  EXPECT_FLOAT_EQ(counter->unscaledSeen, 0.04f) << "unscaledDeltaTime inside a step is the step's real length";
  // At scale 0 that division has no answer, so the plain step length is expected instead.
  Time::set_timeScale(0);
  EXPECT_FLOAT_EQ(Time::fixedUnscaledDeltaTime(), 0.02f);
}

TEST_F(FixedStepTest, ALongFrameRunsAtMostTheCapAndDropsTheBacklog) {
  engine.Step(1.0f / 3);  // 16 steps' worth
  EXPECT_EQ(counter->steps, 8);
  // With the remaining steps kept, this frame would run many more than one, so a count of 9 shows
  // they were discarded.
  engine.Step(0.02f);
  EXPECT_EQ(counter->steps, 9) << "the dropped backlog does not spill into the next frame";

  // 0.2 / 0.02 asks for 10 steps, and the option lowers the cap from 8 to 3.
  Engine capped(EngineOptions{.maximumFixedSteps = 3});
  auto* f = GameObject::Create("f")->AddComponent<FixedCounter>();
  capped.Step(0.2f);
  EXPECT_EQ(f->steps, 3);
}

TEST_F(FixedStepTest, AChangedFixedDeltaTimeTakesEffectFromTheNextFrame) {
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_EQ(counter->steps, 10);
  Time::set_fixedDeltaTime(0.005f);  // bullet time shortens the step
  // Each frame now holds 0.02 / 0.005 = 4 steps, so ten frames add 40. With 0.04 below, a step
  // needs two frames and ten frames add 5.
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_EQ(counter->steps, 10 + 40);
  EXPECT_FLOAT_EQ(counter->deltaSeen, 0.005f);
  Time::set_fixedDeltaTime(0.04f);
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_EQ(counter->steps, 50 + 5);
}

// Execution order ------------------------------------------------------------------------

template <int N>
class Ordered : public Behaviour {
 public:
  std::string label;
  void Update() override { Log().push_back("U " + label); }
  void LateUpdate() override { Log().push_back("L " + label); }
  void FixedUpdate() override { Log().push_back("F " + label); }
};
using Early = Ordered<0>;
using Middle = Ordered<1>;
using Late = Ordered<2>;
// The order belongs to the type, so the template number N is there only to turn one class body
// into three types. Middle gives no order and gets 0; Late has to rank above that for the expected
// lists to hold.
FW_COMPONENT(Early, ExecutionOrder::kInput);
FW_COMPONENT(Middle);
FW_COMPONENT(Late, ExecutionOrder::kCamera);

TEST(ExecutionOrderTest, PerFrameCallsRunByTypeOrderThenByEnabling) {
  Log().clear();
  EXPECT_EQ(TypeInfoOf<Early>().executionOrder, -100);
  EXPECT_EQ(TypeInfoOf<Middle>().executionOrder, 0) << "the default";
  Engine engine;
  // The tag is a null pointer that carries only a type and is never dereferenced.
  auto make = [](auto* tag, const char* label) {
    using T = std::remove_pointer_t<decltype(tag)>;
    GameObject::Create(label)->AddComponent<T>()->label = label;
  };
  // Created in a scrambled order, so that creation order alone cannot produce the expected lists.
  // The two Middles tie on order and keep the order in which they were enabled.
  make(static_cast<Late*>(nullptr), "late");
  make(static_cast<Middle*>(nullptr), "middle 1");
  make(static_cast<Early*>(nullptr), "early");
  make(static_cast<Middle*>(nullptr), "middle 2");
  // Exactly one fixed step long, so that each of the three calls shows up once per component.
  engine.Step(0.02f);
  EXPECT_EQ(Log(), (Lines{"F early", "F middle 1", "F middle 2", "F late",  //
                          "U early", "U middle 1", "U middle 2", "U late",  //
                          "L early", "L middle 1", "L middle 2", "L late"}));
}

TEST(ExecutionOrderTest, AReenabledComponentGoesToTheEndOfItsOrder) {
  Log().clear();
  Engine engine;
  auto* a = GameObject::Create("a")->AddComponent<Middle>();
  a->label = "a";
  GameObject::Create("b")->AddComponent<Middle>()->label = "b";
  GameObject::Create("e")->AddComponent<Early>()->label = "e";
  engine.Step(0.005f);  // frames too short for a fixed step
  // Disabling takes a out of its place and enabling puts it back behind b, as both have order 0.
  // The Early component still comes first, since order is compared before enabling.
  a->set_enabled(false);
  a->set_enabled(true);
  Log().clear();
  engine.Step(0.005f);
  EXPECT_EQ(Log(), (Lines{"U e", "U b", "U a", "L e", "L b", "L a"}));
}

// Services --------------------------------------------------------------------------------

template <int N>
class Noted : public EngineService {
 public:
  // One value per service type, and it outlives engines and tests. Tests overwrite it, so SetUp
  // assigns all three again.
  static inline int order = 0;
  // A literal, not a std::string: g++ 12 at -O3 reports a false overlap (-Wrestrict)
  // in assigning a short literal to a static std::string.
  static inline const char* name = "";
  ~Noted() override { Log().push_back(std::string("~") + name); }
  void BeginFrame() override { Log().push_back(name); }
  int Order() const override { return order; }
};
using SvcA = Noted<0>;
using SvcB = Noted<1>;
using SvcC = Noted<2>;

class ServiceOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    SvcA::name = "A", SvcB::name = "B", SvcC::name = "C";
    SvcA::order = 30, SvcB::order = 10, SvcC::order = 20;
  }
};

TEST_F(ServiceOrderTest, PhasesRunByOrderWhateverTheFirstUse) {
  {
    // The inner block destroys the engine before the last check, which reads what the destructors
    // wrote.
    Engine engine;
    engine.Service<SvcA>();
    engine.Service<SvcC>();
    engine.Service<SvcB>();
    engine.Step(0.01f);
    EXPECT_EQ(Log(), (Lines{"B", "C", "A"}));
    Log().clear();
  }
  // The same letters as the phase above, but for another reason: the services were made as A, C,
  // B, and this is the reverse of that, regardless of Order().
  EXPECT_EQ(Log(), (Lines{"~B", "~C", "~A"})) << "torn down newest first";
}

TEST_F(ServiceOrderTest, TiesGoByTypeNameNotByFirstUse) {
  SvcA::order = SvcB::order = SvcC::order = 5;
  Lines first;
  // The two rounds request the services in different orders and must run them alike. The test
  // compares the rounds and does not fix what the order is.
  for (int round = 0; round < 2; ++round) {
    Log().clear();
    Engine engine;
    if (round == 0) {
      engine.Service<SvcC>(), engine.Service<SvcA>(), engine.Service<SvcB>();
    } else {
      engine.Service<SvcB>(), engine.Service<SvcC>(), engine.Service<SvcA>();
    }
    engine.Step(0.01f);
    // Copied now, because the engine's destruction at the end of the round adds the ~ lines and
    // the next round clears the log.
    Lines ran(Log().begin(), Log().begin() + 3);
    if (round == 0) first = ran;
    EXPECT_EQ(ran, first);
  }
}

// Makes another service the first time its phase runs.
class Maker : public EngineService {
 public:
  int calls = 0;
  void BeginFrame() override {
    ++calls;
    // Only on the first call, so the service is made while BeginFrame is being run over the
    // services.
    if (calls == 1) Engine::Current().Service<SvcA>();
  }
  int Order() const override { return 0; }
};

TEST_F(ServiceOrderTest, AServiceMadeDuringAPhaseJoinsFromTheNextPhase) {
  // Placed after the maker, a phase that picked up new services as it went would reach SvcA in the
  // same frame. The empty log shows that it does not.
  SvcA::order = 50;  // after the maker
  Engine engine;
  Maker& m = engine.Service<Maker>();
  engine.Step(0.01f);
  EXPECT_TRUE(Log().empty()) << "not in the phase that made it";
  engine.Step(0.01f);
  EXPECT_EQ(Log(), (Lines{"A"}));
  EXPECT_EQ(m.calls, 2);
}

// Asks for a service it never made, from its destructor.
class LateAsker : public EngineService {
 public:
  ~LateAsker() override { Engine::Current().Service<SvcB>(); }
  int Order() const override { return 0; }
};

TEST_F(ServiceOrderTest, MakingAServiceDuringTeardownIsFatal) {
  // The block runs in a child process, so the abort does not end the test run. The engine is
  // destroyed at the block's closing brace, and the error output must contain the given text.
  EXPECT_DEATH(
      {
        Engine engine;
        engine.Service<LateAsker>();
      },
      "torn down");
}

}  // namespace
}  // namespace fw::test
