// Switching objects on and off every frame (flickering lamps, pooled effects, pop-ups)
// is part of steady play: once the lists it builds have grown, it allocates nothing,
// also when a callback switches another object while the first switch is under way.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

// Counts its enables and disables; the second lamp's switches also switch a third
// object from inside the callback (a nested activation).
class Lamp : public Behaviour {
 public:
  int enables = 0, disables = 0;
  GameObject* alsoSwitch = nullptr;
  void OnEnable() override {
    ++enables;
    if (alsoSwitch) alsoSwitch->SetActive(true);
  }
  void OnDisable() override {
    ++disables;
    if (alsoSwitch) alsoSwitch->SetActive(false);
  }
  void Update() override {}
};

// Switches its targets every frame.
class Flicker : public Behaviour {
 public:
  std::vector<GameObject*> targets;
  void Update() override {
    for (GameObject* t : targets) t->SetActive(!t->activeSelf());
  }
};

class ActivationAllocationTest : public GameFixture {};

TEST_F(ActivationAllocationTest, SwitchingObjectsEveryFrameAllocatesNothingOnceWarm) {
  GameObject* street = GameObject::Create("Street");
  auto* flicker = street->AddComponent<Flicker>();
  GameObject* lampA = GameObject::Create("Lamp A", street->transform());
  GameObject* bulb = GameObject::Create("Bulb", lampA->transform());
  lampA->AddComponent<Lamp>();
  bulb->AddComponent<Lamp>();
  GameObject* lampB = GameObject::Create("Lamp B", street->transform());
  GameObject* headlight = GameObject::Create("Headlight");
  Lamp* b = lampB->AddComponent<Lamp>();
  Lamp* h = headlight->AddComponent<Lamp>();
  b->alsoSwitch = headlight;
  flicker->targets = {lampA, lampB};
  Frames(10);
  const int enablesBefore = h->enables;
  EXPECT_EQ(ExpectSteadyFramesAllocateNothing(40), 0u);
  EXPECT_EQ(h->enables - enablesBefore, 20) << "the nested switch ran in every other frame";
  EXPECT_EQ(bulb->GetComponent<Lamp>()->disables, 25) << "children follow their parent";
}

}  // namespace
}  // namespace fw::test
