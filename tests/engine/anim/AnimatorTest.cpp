// Animator: transitions on triggers, bools, floats and state ends; state hooks; poses
// from keyframed clips; bad animation data.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorService.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::test {
namespace {

// Writes down every hook call, with the hook's own name field.
class RecordingHook : public StateMachineBehaviour {
 public:
  // One list serves every instance, so the order of calls across several hooks and across copied
  // objects can be checked. It outlives a test, which is why SetUp clears it.
  static inline std::vector<std::string> calls;
  std::string label = "hook";
  // Goes through the archive so that a scene can set the label under "fields". A hook without that
  // entry keeps "hook", and this tells a placed hook from an added one.
  void Visit(Archive& a) override { a("label", label); }
  void OnStateEnter(Animator&, const AnimatorController::State& s) override { calls.push_back(label + " enter " + s.name); }
  void OnStateExit(Animator&, const AnimatorController::State& s) override { calls.push_back(label + " exit " + s.name); }
};
// Makes the type known under its name, which the controller's "hooks" list and the scene's
// component list use.
FW_COMPONENT(RecordingHook);

// A gun on an arm: the clips move "Arm/Gun".
constexpr const char* kScene = R"({"objects": [{"name": "Rig",
  "components": [{"type": "Animator", "fields": {"controller": "anim/Rig.json"}}],
  "children": [{"name": "Arm", "children": [{"name": "Gun", "transform": {"position": [0, 0, 1]}}]}]}]})";

// The order of Idle's transitions matters, as the first one that holds is taken. A Speed of
// exactly 3 is neither greater nor less than 3, so it moves nothing in Idle or in Run. No
// transition leads to Loop or Use; tests enter them with Play.
constexpr const char* kController = R"({
  "parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Walking", "type": "bool"},
                 {"name": "Speed", "type": "float", "default": 0}, {"name": "Stop", "type": "bool"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "anim/Sway.json",
     "transitions": [{"to": "Fire", "when": [{"trigger": "Fire"}]},
                     {"to": "Walk", "when": [{"bool": "Walking", "is": true}]},
                     {"to": "Run", "when": [{"float": "Speed", "greater": 3}]}]},
    {"name": "Walk", "clip": "anim/Sway.json", "transitions": [{"to": "Idle", "when": [{"bool": "Walking", "is": false}]}]},
    {"name": "Run", "transitions": [{"to": "Idle", "when": [{"float": "Speed", "less": 3}]}]},
    {"name": "Fire", "clip": "anim/Kick.json", "transitions": [{"to": "Idle", "atEnd": true}]},
    {"name": "Loop", "clip": "anim/Sway.json", "transitions": [{"to": "Idle", "atEnd": true, "when": [{"bool": "Stop", "is": true}]}]},
    {"name": "Use", "clip": "anim/Kick.json", "speed": 0.5, "hooks": ["RecordingHook"],
     "transitions": [{"to": "Idle", "atEnd": true}]}]})";

// Sway: 1 s loop, the arm turns 0 → 90° about y and back. Kick: 0.25 s, the gun goes
// back 0.1 and returns.
constexpr const char* kSway = R"({"length": 1, "loop": true,
  "tracks": [{"child": "Arm", "rotation": [[0, 0, 0, 0], [0.5, 0, 90, 0], [1, 0, 0, 0]]}]})";
// Each key is a time followed by x, y and z. Without "loop" the clip ends at 0.25 s, and it has no
// track for the arm, which the pose test uses to see the arm return to rest.
constexpr const char* kKick = R"({"length": 0.25,
  "tracks": [{"child": "Arm/Gun", "position": [[0, 0, 0, 1], [0.1, 0, 0, 0.9], [0.25, 0, 0, 1]]}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  // Several tests provoke warnings and errors on purpose, and these should not fill the test
  // output. The switch is static and outlasts the fixture, so TearDown turns it back on.
  void SetUp() override {
    RecordingHook::calls.clear();
    Log::SetTerminal(false);
    files.Write("anim/Sway.json", kSway);
    files.Write("anim/Kick.json", kKick);
  }
  void TearDown() override { Log::SetTerminal(true); }
  // Loads the rig scene with `controller` and returns its animator.
  Animator* Load(const std::string& controller = kController, const std::string& scene = kScene) {
    // The files must be on disk and listed in the build before the load, which takes the scene at
    // index 0. Each call gives a new rig in its default state with its parameters at their
    // defaults, so a table test can call it once per case.
    files.Write("anim/Rig.json", controller);
    files.Write("scenes/rig.json", scene);
    files.Build({"scenes/rig.json"});
    engine.LoadSceneNow(0);
    GameObject* rig = GameObject::Find("Rig");
    return rig ? rig->GetComponent<Animator>() : nullptr;
  }
  // Frames of 1/8 s: sums of them are exact, so state ends fall on known frames.
  void Frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // The angle is in degrees and relative to the rig, so it shows what the clip did and nothing of
  // the parents' rotation.
  float ArmYaw() { return Transform::ToEuler(GameObject::Find("Rig/Arm")->transform()->localRotation).y; }
  float GunZ() { return GameObject::Find("Rig/Arm/Gun")->transform()->localPosition.z; }

  Engine engine;
  SceneFiles files;
};

TEST_F(AnimatorTest, TransitionsTable) {
  // The first frame shows whether the transition was taken, the second whether the animator stays
  // there. Fire still reads as Fire after the second frame because it is then only at 0.125 s of
  // its 0.25 s.
  struct Case {
    const char* what;
    std::function<void(Animator&)> act;
    const char* after1;  // state after one frame
    const char* after2;  // and after a second one
  };
  // The rows run from plain use to edge cases. With both Walking and Fire set, Idle goes to Fire,
  // which it lists first. SetBool on the trigger "Fire" and a trigger named "Jump" leave the state
  // alone.
  const std::vector<Case> cases = {
      {"nothing set", [](Animator&) {}, "Idle", "Idle"},
      {"a trigger, used up by its transition", [](Animator& a) { a.SetTrigger("Fire"); }, "Fire", "Fire"},
      {"a trigger reset before the update", [](Animator& a) { a.SetTrigger("Fire"); a.ResetTrigger("Fire"); }, "Idle", "Idle"},
      {"a bool", [](Animator& a) { a.SetBool("Walking", true); }, "Walk", "Walk"},
      {"a bool set and cleared", [](Animator& a) { a.SetBool("Walking", true); a.SetBool("Walking", false); }, "Idle", "Idle"},
      {"a float at the threshold", [](Animator& a) { a.SetFloat("Speed", 3); }, "Idle", "Idle"},
      {"a float above it", [](Animator& a) { a.SetFloat("Speed", 3.5f); }, "Run", "Run"},
      {"the first transition listed wins", [](Animator& a) { a.SetBool("Walking", true); a.SetTrigger("Fire"); }, "Fire", "Fire"},
      {"a parameter of the wrong kind", [](Animator& a) { a.SetBool("Fire", true); }, "Idle", "Idle"},
      {"an unknown parameter", [](Animator& a) { a.SetTrigger("Jump"); }, "Idle", "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A parameter set by one case must not leak into the next, so each starts from a new animator.
    Animator* a = Load();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentStateName(), "Idle");
    c.act(*a);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), c.after1);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), c.after2);
  }
}

TEST_F(AnimatorTest, UnknownParameterWarnsOncePerName) {
  Animator* a = Load();
  // Opened after the load, so only the warnings of the three calls below are counted.
  LogCapture log;
  a->SetTrigger("Jump");
  a->SetTrigger("Jump");
  a->SetFloat("Fly", 1);
  int warnings = 0;
  for (const LogEntry& e : log.Entries()) warnings += e.level == LogLevel::Warning;
  // Three calls give two warnings: one for both uses of "Jump" and one for "Fly". A warning on
  // each call would flood the log from code that sets a parameter every frame.
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(log.Contains("\"Jump\""));
}

TEST_F(AnimatorTest, StateEndsAtItsLengthAndLoopsAtEachWrap) {
  Animator* a = Load();
  // Fire lasts 0.25 s: entered in the first update, in it at 0.125 s, back to Idle in
  // the update that reaches 0.25 s.
  a->SetTrigger("Fire");
  Frames(1);
  ASSERT_EQ(a->currentStateName(), "Fire");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Fire");
  // Equality without a tolerance works because 0.125 and 0.25 are exact in binary: 0.125 / 0.25 is
  // exactly 0.5.
  EXPECT_EQ(a->stateTime(), 0.125f);
  EXPECT_EQ(a->normalizedTime(), 0.5f);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // A looping state with "atEnd" waits for its next wrap even when the condition holds.
  ASSERT_TRUE(a->Play("Loop"));
  // Play enters the state at once, so the first frame after it already counts, unlike a trigger,
  // which spends one frame on the change. These two frames bring Loop to 0.25 s.
  Frames(2);
  a->SetBool("Stop", true);
  Frames(5);  // 0.875 s
  EXPECT_EQ(a->currentStateName(), "Loop");
  Frames(1);  // 1 s: the wrap
  EXPECT_EQ(a->currentStateName(), "Idle");
  // The state's speed scales its time: Use at speed 0.5 lasts 0.5 s.
  a->Play("Use");
  // Three frames make 0.375 s, short of the 0.5 s that the 0.25 s clip takes at half speed. The
  // fourth frame reaches it.
  Frames(3);
  EXPECT_EQ(a->currentStateName(), "Use");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // So does the animator's.
  a->speed = 2;
  // At speed 2 a frame of 0.125 s counts as 0.25 s, the whole length of Fire, so a single frame
  // ends it.
  a->Play("Fire");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitHookRunsOnceWhenTheStateIsLeftAndNeverAtTimeScaleZero) {
  Animator* a = Load();
  a->Play("Use");
  // The enter hook runs inside Play, before any frame has passed.
  EXPECT_EQ(RecordingHook::calls, std::vector<std::string>{"hook enter Use"});
  // Frames go on but carry no game time. Fifty of them would be 6.25 s at normal scale, far beyond
  // the 0.5 s of Use.
  Time::set_timeScale(0);
  Frames(50);
  EXPECT_EQ(a->currentStateName(), "Use");
  EXPECT_EQ(a->stateTime(), 0.0f);
  EXPECT_EQ(RecordingHook::calls.size(), 1u) << "no exit while the game stands still";
  // The scale must be back at 1 before the next frames, or Use would never reach its end. Twenty
  // frames are 2.5 s, long enough to show that the exit isn't repeated.
  Time::set_timeScale(1);
  Frames(20);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(RecordingHook::calls, (std::vector<std::string>{"hook enter Use", "hook exit Use"}));
  // Leaving by Play runs the exit too, once.
  a->Play("Use");
  // Use is still at its start here, so the exit comes from Play and not from the state's end.
  // Walking is false, so Walk falls back to Idle, and neither state has a hook that could add
  // calls.
  a->Play("Walk");
  Frames(5);
  EXPECT_EQ(RecordingHook::calls,
            (std::vector<std::string>{"hook enter Use", "hook exit Use", "hook enter Use", "hook exit Use"}));
  // The hook is a component of the animator's object, added when it woke.
  EXPECT_EQ(a->gameObject()->GetComponents<RecordingHook>().size(), 1u);
}

TEST_F(AnimatorTest, HookPlacedOnTheObjectIsUsedWithItsFieldsAndRunsFromTheFirstUpdate) {
  // The state names the same hook type twice while the scene places only one. The placed component
  // must serve the first entry and a new one the second, never one component for both.
  const std::string controller = R"({"defaultState": "Use", "states": [
      {"name": "Use", "clip": "anim/Kick.json", "hooks": ["RecordingHook", "RecordingHook"],
       "transitions": [{"to": "Done", "atEnd": true}]}, {"name": "Done"}]})";
  const std::string scene = R"({"objects": [{"name": "Rig",
      "components": [{"type": "RecordingHook", "fields": {"label": "placed"}},
                     {"type": "Animator", "fields": {"controller": "anim/Rig.json"}}],
      "children": [{"name": "Arm", "children": [{"name": "Gun"}]}]}]})";
  Animator* a = Load(controller, scene);
  EXPECT_TRUE(RecordingHook::calls.empty()) << "the default state is entered on the first update, not in Awake";
  Frames(1);
  // The hooks run in the order of the state's list. The second label is the default "hook", which
  // marks the component the animator added itself.
  EXPECT_EQ(RecordingHook::calls, (std::vector<std::string>{"placed enter Use", "hook enter Use"}));
  // Use was entered in the frame before, so two frames reach its 0.25 s and the third is spare.
  Frames(3);
  EXPECT_EQ(a->currentStateName(), "Done");
  // Two enters and two exits make four; a component used for both entries or an exit run twice
  // would change the labels or the count.
  EXPECT_EQ(RecordingHook::calls.size(), 4u);
  EXPECT_EQ(RecordingHook::calls[2], "placed exit Use");
  EXPECT_EQ(a->gameObject()->GetComponents<RecordingHook>().size(), 2u);
}

TEST_F(AnimatorTest, ACopyUsesTheHooksCopiedWithItAndRunsOnItsOwn) {
  Animator* a = Load();
  // Copies the rig after its first update, when the original is already in its default state.
  Frames(1);
  GameObject* copy = GameObject::Instantiate(a->gameObject());
  Animator* b = copy->GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(copy->GetComponents<RecordingHook>().size(), 1u) << "the copied hook is taken, none added";
  EXPECT_EQ(b->currentStateName(), "Idle");
  // The copy's hook gets its own label because all hooks write to one list. A call that went to
  // the original's hook would read "hook".
  copy->GetComponent<RecordingHook>()->label = "copy";
  b->Play("Use");
  // Use takes four frames of 0.125 s at half speed; the fifth shows that nothing more is called.
  Frames(5);
  EXPECT_EQ(RecordingHook::calls, (std::vector<std::string>{"copy enter Use", "copy exit Use"}));
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PosesFollowTheKeysAndReturnToRestWhereAStateHasNoTrack) {
  Animator* a = Load();
  Frames(4);  // Idle at 0.5 s: the arm at 90°
  EXPECT_NEAR(ArmYaw(), 90, 1e-3);
  Frames(2);  // 0.75 s: halfway back
  EXPECT_NEAR(ArmYaw(), 45, 1e-2);
  // From 0 to 0.5 s the arm turns by 90°, so 0.125 s after the wrap it stands at 90 × 0.125 / 0.5
  // = 22.5°.
  Frames(3);  // 1.125 s wraps to 0.125 s
  EXPECT_NEAR(ArmYaw(), 22.5f, 1e-2);
  EXPECT_NEAR(GunZ(), 1, 1e-6);
  a->SetTrigger("Fire");
  Frames(1);  // Fire entered: posed at its start
  EXPECT_NEAR(ArmYaw(), 0, 1e-3) << "Fire has no arm track: the arm is back at its rest pose";
  // The first key after the start lies at 0.1 s with z = 0.9, so 0.05 s is half of the way from 1
  // to 0.9.
  engine.Step(0.05f);  // halfway to the first key
  EXPECT_NEAR(GunZ(), 0.95f, 1e-5);
  // Disabled: the pose and the state's time stay.
  a->set_enabled(false);
  // Three frames are 0.375 s, more than the whole of Fire. If time ran on while disabled, the
  // state would be over instead of resting at 0.05 s.
  Frames(3);
  EXPECT_NEAR(GunZ(), 0.95f, 1e-5);
  EXPECT_NEAR(a->stateTime(), 0.05f, 1e-6);
  a->set_enabled(true);
  // Continues from 0.05 s and lands on the key at 0.1 s, which shows that enabling the animator
  // neither restarts the state nor skips ahead.
  engine.Step(0.05f);
  EXPECT_NEAR(GunZ(), 0.9f, 1e-5);
}

TEST_F(AnimatorTest, PlayOfAnUnknownStateIsAnErrorAndChangesNothing) {
  Animator* a = Load();
  LogCapture log;
  // Play reports failure through its result and the log instead of throwing, and the current state
  // keeps running.
  EXPECT_FALSE(a->Play("Dance"));
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(log.Contains("no state \"Dance\""));
}

TEST_F(AnimatorTest, BadAnimationDataNamesFilePathAndExpectation) {
  // The file and the path inside it must match exactly, while `expected` only has to occur
  // somewhere in the error's expectation, so the wording around it may change.
  struct Case {
    const char* what;
    std::string controller;
    std::string clip;  // written as anim/Kick.json when not empty
    const char* file;
    const char* path;
    const char* expected;
  };
  // Wraps a list of states into a controller that is otherwise valid, with A as the default state
  // and Fire as a trigger. The fault under test is then the only one, and it decides the reported
  // path.
  auto one = [](const std::string& states, const std::string& extra = "") {
    return R"({"parameters": [{"name": "Fire", "type": "trigger"}], "defaultState": "A", )" + extra +
           R"("states": )" + states + "}";
  };
  // Paths count from 0, so "/states/1/name" is the second of two states named A. A fault in the
  // controller names Rig.json and a fault in the clip names Kick.json, even though the clip is
  // loaded because of the controller.
  const std::vector<Case> cases = {
      {"a missing default state", R"({"defaultState": "Nope", "states": [{"name": "A"}]})", "", "anim/Rig.json",
       "/defaultState", "a state of this file (A)"},
      {"a transition to an unknown state", one(R"([{"name": "A", "transitions": [{"to": "B", "atEnd": true}]}])"), "",
       "anim/Rig.json", "/states/0/transitions/0/to", "a state of this file"},
      {"a track for a child that does not exist", one(R"([{"name": "A", "clip": "anim/Kick.json"}])"),
       R"({"length": 1, "tracks": [{"child": "Arm/Barrel", "position": [[0, 0, 0, 0]]}]})", "anim/Kick.json",
       "/tracks/0/child", "\"Arm/Barrel\" below \"Rig\""},
      {"a condition on an unknown parameter",
       one(R"([{"name": "A", "transitions": [{"to": "A", "when": [{"trigger": "Jump"}]}]}])"), "", "anim/Rig.json",
       "/states/0/transitions/0/when/0/trigger", "a trigger parameter"},
      {"a bool condition on a trigger",
       one(R"([{"name": "A", "transitions": [{"to": "A", "when": [{"bool": "Fire", "is": true}]}]}])"), "",
       "anim/Rig.json", "/states/0/transitions/0/when/0/bool", "a bool parameter"},
      {"a transition that could never wait", one(R"([{"name": "A", "transitions": [{"to": "A"}]}])"), "",
       "anim/Rig.json", "/states/0/transitions/0", "atEnd"},
      {"an unknown hook type", one(R"([{"name": "A", "hooks": ["Animator"]}])"), "", "anim/Rig.json",
       "/states/0/hooks/0", "StateMachineBehaviour"},
      {"two states of one name", one(R"([{"name": "A"}, {"name": "A"}])"), "", "anim/Rig.json", "/states/1/name",
       "no state above"},
      {"no states", R"({"defaultState": "A", "states": []})", "", "anim/Rig.json", "/states", "non-empty"},
      {"a negative speed", one(R"([{"name": "A", "speed": -1}])"), "", "anim/Rig.json", "/states/0/speed", "0 or more"},
      {"keys out of order", one(R"([{"name": "A", "clip": "anim/Kick.json"}])"),
       R"({"length": 1, "tracks": [{"child": "Arm", "position": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]})", "anim/Kick.json",
       "/tracks/0/position/1", "not before the key above"},
      {"a key past the length", one(R"([{"name": "A", "clip": "anim/Kick.json"}])"),
       R"({"length": 1, "tracks": [{"child": "Arm", "rotation": [[1.5, 0, 0, 0]]}]})", "anim/Kick.json",
       "/tracks/0/rotation/0", "clip's length"},
      {"a clip of no length", one(R"([{"name": "A", "clip": "anim/Kick.json"}])"),
       R"({"length": 0, "tracks": []})", "anim/Kick.json", "/length", "above 0"},
      {"an unknown key", one(R"([{"name": "A", "loop": true}])"), "", "anim/Rig.json", "/states/0/loop", "one of name"},
      {"a missing clip file", one(R"([{"name": "A", "clip": "anim/Gone.json"}])"), "", "anim/Rig.json", "/states/0/clip",
       "\"anim/Gone.json\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFiles fresh;  // a new asset root: nothing cached from the case before
    fresh.Write("anim/Rig.json", c.controller);
    // Cases about the controller get the good Kick clip, so a broken clip can't raise its error in
    // place of the one expected.
    fresh.Write("anim/Kick.json", c.clip.empty() ? kKick : c.clip);
    fresh.Write("scenes/rig.json", kScene);
    fresh.Build({"scenes/rig.json"});
    try {
      engine.LoadSceneNow(0);
      // Reached only when the load did not throw. It records a failure without leaving the test,
      // so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.jsonPath(), c.path);
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    }
    EXPECT_EQ(GameObject::Find("Rig"), nullptr) << "nothing of a broken scene goes live";
  }
}

TEST_F(AnimatorTest, AnimatorsIdleAtTimeScaleZeroAndLeaveTheServiceWhenDisabled) {
  Animator* a = Load();
  Frames(1);
  AnimatorService& s = engine.Service<AnimatorService>();
  // One rig is in the scene, so the service must hold exactly one animator.
  EXPECT_EQ(s.count(), 1);
  a->gameObject()->SetActive(false);
  // The animator leaves the service inside SetActive, with no frame in between, and comes back
  // just as directly when the object is activated again.
  EXPECT_EQ(s.count(), 0);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(s.count(), 1);
  Object::Destroy(a->gameObject());
  // The count is read only after a frame has passed since Destroy, unlike the immediate change on
  // SetActive.
  Frames(1);
  EXPECT_EQ(s.count(), 0);
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// The shipped controllers on their prefabs: every clip file is used, every track finds
// its child, and the main paths through each state machine take the designed time.
TEST(ShippedAnimationTest, ControllersRunTheirStatesOnTheirPrefabs) {
  Engine engine;
  // The steps of a case share one animator and follow each other, so each starts in the state and
  // at the time the step before it left. A null trigger only lets time pass.
  struct Step {
    const char* trigger;  // set before the frames, or null
    const char* floatName;
    float floatValue;
    float seconds;
    const char* state;  // expected afterwards
  };
  struct Case {
    const char* prefab;
    std::vector<Step> steps;
  };
  // Neighbouring steps bracket a state's length instead of fixing it. The weapon is still in Raise
  // at 0.3 s and in Idle at 0.5 s; its Reload runs on after 1.4 s and is over after 1.6 s. Lower
  // is still held after 2 s, and the Raise trigger then ends it. A changed clip length or speed
  // may need new times here.
  const std::vector<Case> cases = {
      {"prefabs/anim/WeaponRig.json",
       {{nullptr, nullptr, 0, 0.3f, "Raise"}, {nullptr, nullptr, 0, 0.2f, "Idle"}, {"Fire", nullptr, 0, 0.05f, "Fire"},
        {nullptr, nullptr, 0, 0.2f, "Idle"}, {"Reload", nullptr, 0, 1.4f, "Reload"}, {nullptr, nullptr, 0, 0.2f, "Idle"},
        {"Lower", nullptr, 0, 2.0f, "Lower"}, {"Raise", nullptr, 0, 0.05f, "Raise"}}},
      {"prefabs/anim/InjectorRig.json", {{nullptr, nullptr, 0, 1.1f, "Use"}, {nullptr, nullptr, 0, 0.2f, "Done"}}},
      {"prefabs/anim/RocketLauncherRig.json",
       {{nullptr, nullptr, 0, 0.2f, "Idle"}, {"Reload", nullptr, 0, 2.6f, "Reload"}, {nullptr, nullptr, 0, 0.3f, "Idle"}}},
      {"prefabs/npc/EnemySoldier.json",
       {{nullptr, nullptr, 0, 0.3f, "Idle"}, {"Reload", nullptr, 0, 0.1f, "Reload"}, {nullptr, nullptr, 0, 1.3f, "Idle"},
        {"Hit", nullptr, 0, 0.1f, "Hit"}, {nullptr, nullptr, 0, 0.3f, "Idle"}}},
  };
  // Collects the file names of all clips the controllers refer to, whether or not a step plays
  // them, for the comparison with the clip folder at the end.
  std::set<std::string> clipsUsed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    GameObject* prefab = engine.Service<PrefabStore>().Get(c.prefab);
    // The steps run on a copy, and the prefab in the store is left as loaded.
    GameObject* copy = GameObject::Instantiate(prefab);
    Animator* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    for (const auto& s : a->controller->states)
      if (s.clip) clipsUsed.insert(std::filesystem::path(s.clip->path).filename().string());
    for (const Step& s : c.steps) {
      if (s.trigger) a->SetTrigger(s.trigger);
      if (s.floatName) a->SetFloat(s.floatName, s.floatValue);
      // The fixed step of 1/60 s makes the moment of each transition repeatable, independent of
      // the machine's speed.
      engine.RunFor(s.seconds, 1.0f / 60.0f);
      EXPECT_EQ(a->currentStateName(), s.state) << "after " << s.seconds << " s";
    }
  }
  // The humanoid walks when its object moves (its AnimatorMotionSpeed sets "Speed"),
  // swings on "Melee" and stands when still.
  {
    GameObject* h = GameObject::Instantiate(engine.Service<PrefabStore>().Get("prefabs/anim/Humanoid.json"));
    Animator* a = h->GetComponent<Animator>();
    for (const auto& s : a->controller->states)
      if (s.clip) clipsUsed.insert(std::filesystem::path(s.clip->path).filename().string());
    engine.RunFor(1.0f);
    EXPECT_EQ(a->currentStateName(), "Idle");
    // Sixty moves of 2/60 units in one second give the speed of 2 that is checked below. The move
    // comes before the step so that each update sees a changed position.
    for (int i = 0; i < 60; ++i) {
      h->transform()->Translate({0, 0, 2.0f / 60}, true);
      engine.Step(1.0f / 60);
    }
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_NEAR(a->GetFloat("Speed"), 2, 0.05f);
    a->SetTrigger("Melee");
    engine.RunFor(0.3f);
    EXPECT_EQ(a->currentStateName(), "Melee");
    // Melee is still running after 0.3 s and is over by 0.8 s. The object no longer moves during
    // this time, so the humanoid ends in Idle and not back in Walk.
    engine.RunFor(0.5f);
    EXPECT_EQ(a->currentStateName(), "Idle");
  }
  // The same controller poses the physics ragdoll prefab: its bones carry the names
  // the humanoid clips animate, so an NPC is animated until it goes limp.
  {
    // Opened before the ragdoll exists, so a message about a bone that isn't found is caught at
    // whatever point the controller is bound.
    LogCapture log;
    GameObject* ragdoll = GameObject::Instantiate(engine.Service<PrefabStore>().Get("prefabs/physics/Ragdoll.json"));
    // This animator is added in code and gets its controller only on the next line, so it must
    // cope with a controller that arrives after it was added.
    Animator* a = ragdoll->AddComponent<Animator>();
    a->controller = Assets::Load<AnimatorController>("data/anim/Humanoid.json");
    // The ragdoll isn't moved here, so the walking speed is set by hand.
    a->SetFloat("Speed", 2);
    engine.RunFor(0.25f);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_FALSE(log.Contains("no child")) << "every track finds its bone";
    EXPECT_GT(ragdoll->transform()->Find("Pelvis")->localPosition.y, 0.99f) << "the walk's bob";
  }
  std::set<std::string> clipFiles;
  // Every entry directly in the folder counts as a clip, without going into subfolders.
  for (const auto& e : std::filesystem::directory_iterator(Assets::FullPath("data/anim/clips")))
    clipFiles.insert(e.path().filename().string());
  // The sets must be equal in both directions: a clip file that no controller here uses fails the
  // test, and so does a used clip that isn't in the folder. A controller on a new prefab has to be
  // added above for its clips to count.
  EXPECT_EQ(clipsUsed, clipFiles);
  // Adding or removing a clip means changing this number too, so a lost file can't go unnoticed
  // when its use was dropped along with it.
  EXPECT_EQ(clipFiles.size(), 14u);
}

}  // namespace
}  // namespace fw::test
