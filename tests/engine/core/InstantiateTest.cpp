/*
 * Clones template objects with GameObject::Instantiate and compares the copy, the template and the
 * Journal. The components here list their fields in Visit, through which references are remapped:
 * one that points into the template must point at the matching part of the copy, while one that
 * points elsewhere stays as it is. The Journal shows when callbacks run, so tests clear it after
 * building the template and before cloning.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "tests/engine/core/Recorder.h"

namespace fw::test {
namespace {

// Holds references inward (to a child) and outward (to an object outside).
class Linker : public Behaviour {
 public:
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  // Refers to a component and not an object, so the remap has to cover both kinds.
  Ref<Recorder> recorder;
  std::vector<int> numbers;
  void Visit(Archive& a) override {
    a("inside", inside);
    a("outside", outside);
    a("recorder", recorder);
    a("numbers", numbers);
  }
};
FW_COMPONENT(Linker);

// A record with a reference, in a list: the remap reaches inside records and lists.
struct Waypoint {
  std::string name;
  Ref<GameObject> marker;
  // A plain record has no virtual Visit to override, so it takes whatever archive type the
  // enclosing visit hands it.
  template <class A>
  void Visit(A& a) {
    a("name", name);
    a("marker", marker);
  }
};

// Every kind of field, and one the visit converts through a local (not a field).
class Kinds : public Behaviour {
 public:
  enum class Mode { Walk = 0, Run = 1 };
  bool flag = false;
  std::int64_t big = 0;
  double precise = 0;
  Mode mode = Mode::Walk;
  LayerMask mask;
  glm::quat turn{1, 0, 0, 0};
  glm::vec4 tint{0.0f};
  std::vector<Waypoint> route;
  std::shared_ptr<TextAsset> notes;
  int percent = 0;  // written to files as a fraction
  void Visit(Archive& a) override {
    a("flag", flag);
    a("big", big);
    a("precise", precise);
    a("mode", mode);
    a("mask", mask);
    a("turn", turn);
    a("tint", tint);
    a("route", route);
    a("notes", notes);
    // For 37 the archive sees 0.37, and reading it back gives lround(37.0) = 37. Rounding matters
    // because a product just under a whole number would lose one if it were truncated.
    float fraction = static_cast<float>(percent) / 100.0f;
    a("fraction", fraction);
    // While copying, the local is not written back, so the copy's percent has to arrive by another
    // way than this line. When writing, the round trip yields the same whole percent.
    if (!a.copying()) percent = static_cast<int>(std::lround(fraction * 100.0f));
  }
};
FW_COMPONENT(Kinds);

// Writes where its object stands and whether the template is active when it awakes.
class PoseProbe : public Behaviour {
 public:
  Ref<GameObject> watched;
  void Awake() override {
    // The position is cut to a whole number to keep the line simple to compare. A null watched
    // also gives the inactive text.
    Journal().push_back("Awake at x=" + std::to_string(static_cast<int>(transform()->position().x)) +
                        (watched && watched->activeSelf() ? ", template active" : ", template inactive"));
  }
  void Visit(Archive& a) override { a("watched", watched); }
};
FW_COMPONENT(PoseProbe);

TEST(InstantiateTest, CopiesEveryKindOfFieldAndRemapsInsideRecordsAndLists) {
  Engine engine;
  auto* outside = GameObject::Create("Outside");
  auto* tmpl = GameObject::Create("Patrol");
  auto* flagPole = GameObject::Create("Flag", tmpl->transform());
  auto* k = tmpl->AddComponent<Kinds>();
  k->flag = true;
  // 2 to the power of 40 does not fit in 32 bits, so a copy that narrowed the value would be
  // caught.
  k->big = std::int64_t{1} << 40;
  k->precise = 0.125;
  k->mode = Kinds::Mode::Run;
  k->mask = LayerMask::Of(13);
  k->turn = glm::quat(glm::vec3(0.0f, 1.0f, 0.0f));
  k->tint = {0.1f, 0.2f, 0.3f, 0.4f};
  // The three cases of a reference: into the template, to an object outside it, and null.
  k->route = {{"home", flagPole}, {"far", outside}, {"none", nullptr}};
  k->notes = std::make_shared<TextAsset>(TextAsset{"notes", "hello"});
  k->percent = 37;

  GameObject* copy = GameObject::Instantiate(tmpl);
  const Kinds* c = copy->GetComponent<Kinds>();
  ASSERT_NE(c, nullptr);
  // The copy must own a component of its own; otherwise the comparisons below would compare the
  // template with itself.
  ASSERT_NE(c, k);
  EXPECT_TRUE(c->flag);
  EXPECT_EQ(c->big, std::int64_t{1} << 40);
  EXPECT_EQ(c->precise, 0.125);
  EXPECT_EQ(c->mode, Kinds::Mode::Run);
  EXPECT_EQ(c->mask, LayerMask::Of(13));
  EXPECT_EQ(c->turn, k->turn);
  EXPECT_EQ(c->tint, k->tint);
  // Comparing shared_ptrs compares addresses, so this demands the very same asset and not an equal
  // one.
  EXPECT_EQ(c->notes, k->notes) << "assets are shared";
  EXPECT_EQ(c->percent, 37) << "a visit that converts through a local is copied too";
  ASSERT_EQ(c->route.size(), 3u);
  EXPECT_EQ(c->route[0].name, "home");
  // The marker must be the Flag under the copy, found by name, and not the template's flagPole.
  EXPECT_EQ(c->route[0].marker.Get(), copy->transform()->Find("Flag")->gameObject());
  EXPECT_EQ(c->route[1].marker.Get(), outside);
  EXPECT_FALSE(c->route[2].marker);
  EXPECT_EQ(k->route[0].marker.Get(), flagPole) << "the template is untouched";
}

TEST(InstantiateTest, CopiesAtAPoseAwakeThereAndLeaveTheTemplateAsItWas) {
  Engine engine;
  auto* tmpl = GameObject::Create("T");
  auto* child = GameObject::Create("C", tmpl->transform());
  tmpl->AddComponent<PoseProbe>()->watched = tmpl;
  child->AddComponent<Recorder>()->label = "child";
  // The template is active, so adding its components already wrote their Awake lines. From here on
  // the Journal holds only what the cloning causes.
  Journal().clear();
  GameObject* copy = GameObject::Instantiate(tmpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(tmpl->activeSelf());
  EXPECT_TRUE(tmpl->activeInHierarchy());
  EXPECT_TRUE(child->activeInHierarchy());
  // x=5 shows the pose is set before Awake, and the label child shows the fields are copied before
  // it too. The parent's component awakes ahead of the child's.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake at x=5, template active", "child.Awake", "child.OnEnable"}))
      << "the copy's components, once, at the pose; nothing of the template's";
  EXPECT_EQ(copy->transform()->position(), glm::vec3(5, 0, 0));
  EXPECT_EQ(tmpl->transform()->position(), glm::vec3(0, 0, 0));
}

TEST(InstantiateTest, CopiesHierarchyAndRemapsInternalReferences) {
  Engine engine;
  auto* outside = GameObject::Create("Outside");
  auto* tmpl = GameObject::Create("Enemy");
  auto* gun = GameObject::Create("Gun", tmpl->transform());
  gun->transform()->localPosition = {1, 2, 3};
  gun->set_tag("Weapon");
  auto* rec = gun->AddComponent<Recorder>();
  rec->label = "gun";
  auto* link = tmpl->AddComponent<Linker>();
  // One reference for each outcome: a child object, an object outside, and a component on the
  // child.
  link->inside = gun;
  link->outside = outside;
  link->recorder = rec;
  link->numbers = {4, 5};

  GameObject* copy = GameObject::Instantiate(tmpl);
  ASSERT_NE(copy, tmpl);
  EXPECT_EQ(copy->name(), "Enemy");
  auto* copyLink = copy->GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  // Looked up through the copy's own hierarchy, so the checks below do not rely on the references
  // they test.
  GameObject* copyGun = copy->transform()->Find("Gun")->gameObject();
  EXPECT_NE(copyGun, gun);
  EXPECT_EQ(copyLink->inside.Get(), copyGun) << "inside the copy: points at the copy";
  EXPECT_EQ(copyLink->recorder.Get(), copyGun->GetComponent<Recorder>());
  EXPECT_EQ(copyLink->outside.Get(), outside) << "outside the copy: unchanged";
  EXPECT_EQ(copyLink->numbers, (std::vector<int>{4, 5}));
  EXPECT_EQ(copyGun->GetComponent<Recorder>()->label, "gun");
  EXPECT_EQ(copyGun->tag(), "Weapon");
  EXPECT_EQ(copyGun->transform()->localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(link->inside.Get(), gun) << "the template is untouched";
}

TEST(InstantiateTest, InactiveTemplateGivesInactiveCopyThatAwakesWhenActivated) {
  Engine engine;
  auto* tmpl = GameObject::Create("T");
  tmpl->SetActive(false);
  tmpl->AddComponent<Recorder>()->label = "T";
  Journal().clear();
  // The pose is applied even though nothing awakes yet; the copy takes over the template's
  // inactive state.
  GameObject* copy = GameObject::Instantiate(tmpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(copy->transform()->position(), glm::vec3(5, 0, 0));
  copy->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
}

TEST(InstantiateTest, ActiveCopyUnderParentAwakesWithTheFieldsCopied) {
  Engine engine;
  auto* tmpl = GameObject::Create("T");
  // Inactive while the component is added, so that the label is set before the template's own
  // Awake runs.
  tmpl->SetActive(false);
  tmpl->AddComponent<Recorder>()->label = "copied";
  tmpl->SetActive(true);
  auto* parent = GameObject::Create("P");
  Journal().clear();
  GameObject* copy = GameObject::Instantiate(tmpl, parent->transform());
  EXPECT_EQ(copy->Parent(), parent);
  // A copy that awoke before its fields were filled in would write the default label here.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"copied.Awake", "copied.OnEnable"}));
}

}  // namespace
}  // namespace fw::test
