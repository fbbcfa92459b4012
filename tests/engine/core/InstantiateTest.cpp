#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/Recorder.h"

namespace fw::test {
namespace {

// Holds references inward (to a child) and outward (to an object outside).
class Linker : public Behaviour {
 public:
  Ref<GameObject> inside;
  Ref<GameObject> outside;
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
  link->inside = gun;
  link->outside = outside;
  link->recorder = rec;
  link->numbers = {4, 5};

  GameObject* copy = GameObject::Instantiate(tmpl);
  ASSERT_NE(copy, tmpl);
  EXPECT_EQ(copy->name(), "Enemy");
  auto* copyLink = copy->GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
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
  tmpl->SetActive(false);
  tmpl->AddComponent<Recorder>()->label = "copied";
  tmpl->SetActive(true);
  auto* parent = GameObject::Create("P");
  Journal().clear();
  GameObject* copy = GameObject::Instantiate(tmpl, parent->transform());
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"copied.Awake", "copied.OnEnable"}));
}

}  // namespace
}  // namespace fw::test
