/*
 * Fixes the order in which components get their callbacks, from creation through frames to
 * destruction, quitting and scene loads. Components write a line to the shared Journal in their
 * callbacks, and tests compare it whole, so an extra call fails just as a missing or misplaced one
 * does. Awake and OnEnable run at once on a live object, while Start, the updates, pending
 * destroys and requested scene loads wait for Engine::Step. Tests therefore clear the Journal
 * after setup when only later events matter.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Recorder.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::test {
namespace {

using Lines = std::vector<std::string>;

constexpr float dt = 1.0f / 60;

class LifecycleTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The setting is static and outlasts the fixture, so TearDown has to switch it back on.
    Log::SetTerminal(false);
    Journal().clear();
  }
  void TearDown() override { Log::SetTerminal(true); }
  // Public, like the rest of the fixture, because the lambdas in the case tables call it from
  // outside the class. To see a label in Awake, pass an inactive object.
  Recorder* Make(const std::string& label, GameObject* g) {
    auto* r = g->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  Engine engine;
};

// A singleton that destroys its duplicate in Awake, as the game's managers do.
class Single : public Behaviour {
 public:
  // Outlives engines and tests, so each test that uses Single resets it first.
  static inline Ref<Single> Instance;
  std::string label = "S";
  void Awake() override {
    Journal().push_back(label + ".Awake");
    // A Ref tests false once its object is destroyed, so a later Single can take over from a dead
    // one.
    if (Instance && Instance.Get() != this) {
      // The destroy is deferred and this method goes on running, so the return is needed to keep
      // the duplicate from replacing Instance.
      Destroy(gameObject());
      return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
  }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void Update() override { Journal().push_back(label + ".Update"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
  void Visit(Archive& a) override { a("label", label); }
};
FW_COMPONENT(Single);

struct Case {
  const char* name;
  std::function<void(LifecycleTest&, Engine&)> run;
  Lines expected;
};

TEST_F(LifecycleTest, OrderTable) {
  std::vector<Case> cases = {
      {"created in a live scene: Awake and OnEnable at once, Start before first Update",
       [](LifecycleTest& t, Engine& e) {
         auto* g = GameObject::Create("g");
         t.Make("A", g);
         e.Step(dt);
       },
       // The label is set after AddComponent returns, so Awake and OnEnable show the default.
       {"R.Awake", "R.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
      {"disabled behaviour: Awake only, enable later runs OnEnable then Start",
       [](LifecycleTest& t, Engine& e) {
         auto* g = GameObject::Create("g");
         // Inactive first, so that both the label and the disabled state are in place before
         // activation triggers Awake.
         g->SetActive(false);
         Recorder* r = t.Make("A", g);
         r->set_enabled(false);
         g->SetActive(true);
         // Adds nothing to the Journal: a disabled behaviour awakes but gets neither Start nor
         // updates.
         e.Step(dt);
         r->set_enabled(true);
         e.Step(dt);
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
      {"inactive object: nothing until activated; deactivation disables",
       [](LifecycleTest& t, Engine& e) {
         auto* g = GameObject::Create("g");
         g->SetActive(false);
         t.Make("A", g);
         e.Step(dt);
         g->SetActive(true);
         // Switched off again before any frame ran, so Start is missing from the expected lines:
         // it waits for a frame in which the component is enabled.
         g->SetActive(false);
         e.Step(dt);
       },
       {"A.Awake", "A.OnEnable", "A.OnDisable"}},
      {"deferred destroy: the frame finishes, then OnDisable and OnDestroy",
       [](LifecycleTest& t, Engine& e) {
         auto* g = GameObject::Create("g");
         t.Make("A", g);
         e.Step(dt);
         Journal().clear();
         Object::Destroy(g);
         Journal().push_back("after Destroy");
         // No A.Update is expected here, as an object waiting for destruction gets no more
         // updates. The second Step shows that the callbacks are not repeated.
         e.Step(dt);
         e.Step(dt);
       },
       {"after Destroy", "A.OnDisable", "A.OnDestroy"}},
      {"child components follow the parent's activation",
       [](LifecycleTest& t, Engine& e) {
         auto* parent = GameObject::Create("p");
         auto* child = GameObject::Create("c", parent->transform());
         // An inactive parent also holds back the child's Awake, so C is labelled in time.
         parent->SetActive(false);
         t.Make("C", child);
         parent->SetActive(true);
         e.Step(dt);
         Journal().clear();
         Object::Destroy(parent);
         e.Step(dt);
       },
       {"C.OnDisable", "C.OnDestroy"}},
      {"a duplicate singleton destroys itself in Awake and gets nothing else",
       [](LifecycleTest&, Engine& e) {
         Single::Instance.Reset();
         auto* a = GameObject::Create("a")->AddComponent<Single>();
         a->label = "first";  // Awake ran with the default label
         auto* g = GameObject::Create("b");
         // Lets the label second be set before Awake, so that the duplicate can be told from the
         // first in the Journal.
         g->SetActive(false);
         g->AddComponent<Single>()->label = "second";
         g->SetActive(true);
         e.Step(dt);
         e.Step(dt);
       },
       {"S.Awake", "S.OnEnable", "second.Awake", "first.Start", "first.Update", "second.OnDestroy",
        "first.Update"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so objects of one case cannot write into the next. The
    // Journal is compared before this engine is destroyed, so its teardown is not part of the
    // expected lines.
    Engine local;
    Journal().clear();
    c.run(*this, local);
    EXPECT_EQ(Journal(), c.expected);
  }
}

TEST_F(LifecycleTest, QuietComponentsAreNotInFrameLists) {
  auto* g = GameObject::Create("g");
  g->AddComponent<Quiet>();
  // The flags tell whether a type has the per-frame method at all. The Journal alone could not
  // show this, since Quiet would write nothing in an update.
  EXPECT_FALSE(TypeInfoOf<Quiet>().hasUpdate);
  EXPECT_FALSE(TypeInfoOf<Quiet>().hasLateUpdate);
  EXPECT_TRUE(TypeInfoOf<Recorder>().hasUpdate);
  engine.Step(0.016f);
  EXPECT_EQ(Journal(), (Lines{"Q.Awake", "Q.Start"}));
}

TEST_F(LifecycleTest, RefTestsFalseOnlyOnceDestroyed) {
  auto* g = GameObject::Create("g");
  Recorder* r = Make("A", g);
  Ref<Recorder> ref(r);
  Ref<GameObject> gref(g);
  Object::Destroy(g);
  EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
  EXPECT_TRUE(g->IsPendingDestroy());
  engine.Step(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(gref);
  EXPECT_EQ(ref.Get(), nullptr);

  auto* h = GameObject::Create("h");
  Ref<GameObject> href(h);
  // Takes effect before it returns, so the check below needs no Step.
  Object::DestroyImmediate(h);
  EXPECT_FALSE(href);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesGameTime) {
  auto* g = GameObject::Create("g");
  Ref<GameObject> ref(g);
  // One second of game time. Three seconds at scale 0 count for nothing, 0.9 is still short, and
  // 0.9 + 0.2 = 1.1 is past it. The margins of 0.1 keep the result independent of where frames
  // fall.
  Object::Destroy(g, 1.0f);
  Time::set_timeScale(0);
  engine.RunFor(3.0f);
  EXPECT_TRUE(ref);
  Time::set_timeScale(1);
  engine.RunFor(0.9f);
  EXPECT_TRUE(ref);
  engine.RunFor(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, QuitCallsEveryLiveComponent) {
  Make("A", GameObject::Create("a"));
  auto* kept = GameObject::Create("k");
  Make("K", kept);
  GameObject::DontDestroyOnLoad(kept);
  Journal().clear();
  // Calls the components directly, without a Step, and reaches kept objects as well as those of
  // the scene.
  engine.Quit(0);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(Journal(), (Lines{"A.Quit", "K.Quit"}));
}

TEST_F(LifecycleTest, SceneLoadOrderAndKeptObjects) {
  SceneFiles files;
  files.Write("scenes/one.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Recorder", "fields": {"label": "1"}}]},
      {"name": "Second", "components": [{"type": "Recorder", "fields": {"label": "2", "other": "First"}}]},
      {"name": "Keeper", "components": [{"type": "Single", "fields": {"label": "K"}}]}]})");
  files.Write("scenes/two.json", R"({"objects": [
      {"name": "Third", "components": [{"type": "Recorder", "fields": {"label": "3"}}]},
      {"name": "Keeper", "components": [{"type": "Single", "fields": {"label": "K2"}}]}]})");
  // The position in this list is the build index: one.json is 0 and two.json is 1.
  files.Build({"scenes/one.json", "scenes/two.json"});
  Single::Instance.Reset();

  engine.LoadSceneNow(0);
  engine.Step(0.016f);
  // A scene load awakes all its components before enabling any, unlike AddComponent on a live
  // object, which does both in a row. Code in OnEnable can thus count on the rest of the scene
  // having awoken. Single has no LateUpdate, so K is missing from the last group.
  EXPECT_EQ(Journal(), (Lines{"1.Awake", "2.Awake", "K.Awake", "1.OnEnable", "2.OnEnable", "K.OnEnable", "1.Start",
                              "2.Start", "K.Start", "1.Update", "2.Update", "K.Update", "1.LateUpdate",
                              "2.LateUpdate"}));
  auto* second = GameObject::Find("Second")->GetComponent<Recorder>();
  // The file gives only the name First; the load has turned it into a reference.
  EXPECT_EQ(second->other.Get(), GameObject::Find("First"));
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);

  Journal().clear();
  SceneManager::LoadScene(1);
  EXPECT_NE(GameObject::Find("First"), nullptr) << "the load waits for the end of the frame";
  engine.Step(0.016f);
  // The old scene finishes its frame, then all its components are disabled before any is
  // destroyed, and only then does the new scene awake. K gets neither call because its Awake made
  // it a kept object. K2 finds K in Instance and destroys itself, so it has no OnEnable.
  EXPECT_EQ(Journal(), (Lines{"1.Update", "2.Update", "K.Update", "1.LateUpdate", "2.LateUpdate", "1.OnDisable",
                              "2.OnDisable", "1.OnDestroy", "2.OnDestroy", "3.Awake", "K2.Awake", "3.OnEnable"}));
  Journal().clear();
  engine.Step(0.016f);
  // K updates before 3 because it was enabled earlier. K2 gets no Start or Update and goes at the
  // end of the frame.
  EXPECT_EQ(Journal(), (Lines{"3.Start", "K.Update", "3.Update", "3.LateUpdate", "K2.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("First"), nullptr);
  EXPECT_EQ(Single::Instance->label, "K");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  Single::Instance.Reset();
}

// Re-parenting moves ownership with the hierarchy: a child always lives in its
// parent's scene, so a scene load takes exactly what it should.
TEST_F(LifecycleTest, ReparentingMovesTheSubtreeToTheParentsScene) {
  SceneFiles files;
  files.Write("scenes/one.json", R"({"objects": [{"name": "Level"}]})");
  files.Write("scenes/two.json", R"({"objects": [{"name": "Next"}]})");
  files.Build({"scenes/one.json", "scenes/two.json"});
  engine.LoadSceneNow(0);
  Scene* level = engine.activeScene();

  auto* keeper = GameObject::Create("Keeper");
  GameObject::DontDestroyOnLoad(keeper);
  // A scene object (with a child of its own) put under the kept object.
  auto* decal = GameObject::Create("Decal");
  auto* decalPart = GameObject::Create("Part", decal->transform());
  Make("decal", decal);
  // The child Part has to change scene along with Decal, though only Decal is re-parented.
  decal->transform()->SetParent(keeper->transform());
  EXPECT_EQ(decal->scene(), engine.keptScene());
  EXPECT_EQ(decalPart->scene(), engine.keptScene());
  // A kept object (with a child) put into the level.
  auto* arrow = GameObject::Create("Arrow");
  GameObject::DontDestroyOnLoad(arrow);
  auto* arrowTip = GameObject::Create("Tip", arrow->transform());
  // The recorder sits on the child, so the callbacks checked after the load show that the teardown
  // reaches below the re-parented object.
  Make("arrow", arrowTip);
  arrow->transform()->SetParent(GameObject::Find("Level")->transform());
  EXPECT_EQ(arrow->scene(), level);
  EXPECT_EQ(arrowTip->scene(), level);
  // Back out to a root: it stays in the scene it is in.
  auto* loose = GameObject::Create("Loose", keeper->transform());
  loose->transform()->SetParent(nullptr);
  EXPECT_EQ(loose->scene(), engine.keptScene());

  Ref<GameObject> decalRef(decal), partRef(decalPart), arrowRef(arrow), tipRef(arrowTip);
  Journal().clear();
  // Loads at once, without a Step, so the references and the Journal can be checked right after
  // it.
  engine.LoadSceneNow(1);
  ASSERT_TRUE(decalRef) << "kept with its kept parent";
  EXPECT_TRUE(partRef);
  EXPECT_EQ(keeper->transform()->childCount(), 1);
  EXPECT_EQ(keeper->transform()->GetChild(0), decal->transform());
  EXPECT_EQ(decalPart->transform()->root(), keeper->transform());
  EXPECT_FALSE(arrowRef) << "gone with the level it was put into";
  EXPECT_FALSE(tipRef);
  // Nothing from decal appears: it stays alive and is not even disabled by the load.
  EXPECT_EQ(Journal(), (Lines{"arrow.OnDisable", "arrow.OnDestroy"})) << "with its callbacks, not silently";

  // Keeping a child keeps the whole hierarchy it is in.
  auto* rig = GameObject::Create("Rig");
  auto* hand = GameObject::Create("Hand", rig->transform());
  auto* gun = GameObject::Create("Gun", hand->transform());
  // Called on the middle of the chain, yet both the root above and the gun below must move.
  // Otherwise parent and child would end up in different scenes.
  GameObject::DontDestroyOnLoad(hand);
  for (GameObject* g : {rig, hand, gun}) EXPECT_EQ(g->scene(), engine.keptScene()) << g->name();
  Ref<GameObject> gunRef(gun);
  engine.LoadSceneNow(0);
  EXPECT_TRUE(gunRef);
}

// Components that act on their siblings while their object is destroyed.
class SiblingKiller : public Behaviour {
 public:
  std::function<void(SiblingKiller*)> onDestroy;
  void OnDestroy() override {
    Journal().push_back("killer.OnDestroy");
    // Runs after the line above is written, so whatever the hook causes comes later in the
    // Journal.
    if (onDestroy) onDestroy(this);
  }
};

TEST_F(LifecycleTest, DestroyingAnObjectSurvivesCallbacksThatChangeItsComponents) {
  struct Case {
    const char* name;
    std::function<void(SiblingKiller*)> act;
    Lines expected;
  };
  std::vector<Case> cases = {
      {"a sibling destroyed at once",
       [](SiblingKiller* k) { Object::DestroyImmediate(k->GetComponent<Recorder>()); },
       {"killer.OnDestroy", "after.OnDestroy"}},
      {"a component added: refused",
       [](SiblingKiller* k) { EXPECT_EQ(k->gameObject()->AddComponent<Recorder>(), nullptr); },
       {"killer.OnDestroy", "after.OnDestroy"}},
      {"many components added: refused",
       [](SiblingKiller* k) {
         // Enough additions to make a growing array move its elements, which would break a loop
         // over it if they were let through.
         for (int i = 0; i < 64; ++i) k->gameObject()->AddComponent<Quiet>();
       },
       {"killer.OnDestroy", "after.OnDestroy"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* g = GameObject::Create("g");
    // Added before the recorder, so that its OnDestroy runs while the sibling is still there to
    // act on.
    g->AddComponent<SiblingKiller>()->onDestroy = c.act;
    Make("after", g);
    engine.Step(dt);
    Journal().clear();
    Object::Destroy(g);
    engine.Step(dt);
    Lines got;
    // OnDisable lines are left out as not being the point here. Awake and OnEnable are kept, so a
    // component that was added after all would show up.
    for (auto& line : Journal())
      if (line.find("OnDestroy") != std::string::npos || line.find("Awake") != std::string::npos ||
          line.find("OnEnable") != std::string::npos)
        got.push_back(line);
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(LifecycleTest, AComponentNamedAsItsObjectEvenAfterARename) {
  auto* g = GameObject::Create("Before");
  Recorder* r = Make("r", g);
  g->set_name("After");
  // The name belongs to the object and its components read it from there, so none holds a stale
  // copy after a rename.
  EXPECT_EQ(r->name(), "After");
  EXPECT_EQ(g->transform()->name(), "After");
  r->set_name("Renamed");  // naming a component names its object
  EXPECT_EQ(g->name(), "Renamed");
}

TEST_F(LifecycleTest, AComponentWithoutAnObjectAnswersWithoutCrashing) {
  // Built directly and not through AddComponent, so it has no object to ask. It keeps its own
  // name, reports the default tag, counts as not active and has a null transform.
  Recorder loose;
  loose.set_name("loose");
  EXPECT_EQ(loose.name(), "loose");
  EXPECT_EQ(loose.tag(), "Untagged");
  EXPECT_FALSE(loose.CompareTag("Player"));
  EXPECT_FALSE(loose.isActiveAndEnabled());
  EXPECT_EQ(loose.transform(), nullptr);
}

}  // namespace
}  // namespace fw::test
