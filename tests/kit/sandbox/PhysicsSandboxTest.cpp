// The physics sandbox scene, headless: crates stay stacked, the dropped ragdoll lands
// joined, the keyboard walks the capsule through the logging trigger and against a
// wall, "Use" drops another ragdoll, the two agents patrol through the gap between
// the walls, and the debug view draws what the physics sees.
#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavPatrol.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsDebugView.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderService.h"
#include "kit/sandbox/SandboxRagdollDropper.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

class PhysicsSandboxTest : public GameFixture {
 protected:
  void SetUp() override { LoadScene(BuildIndexOf("scenes/PhysicsSandbox.json")); }
};

TEST_F(PhysicsSandboxTest, CratesStayStackedAndTheDroppedRagdollLandsJoined) {
  Seconds(3);
  for (int s = 1; s <= 2; ++s) {
    GameObject* top = Find("Crate " + std::to_string(s) + "-4");
    EXPECT_GT(top->transform()->position().y, 3.3f) << "stack " << s << " fell over";
  }
  GameObject* ragdoll = Find("Ragdoll 1");
  auto* r = ragdoll->GetComponent<Ragdoll>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->activeJoints(), 10);
  ASSERT_EQ(r->Bodies().size(), 11u);
  for (Rigidbody* rb : r->Bodies()) {
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_LT(rb->transform()->position().y, 0.8f) << rb->gameObject()->name();
    EXPECT_GT(rb->transform()->position().y, 0.0f) << rb->gameObject()->name();
  }
  // Joined: the head is still a head's length from the chest.
  const glm::vec3 chest = ragdoll->transform()->Find("Pelvis/Chest")->position();
  const glm::vec3 head = ragdoll->transform()->Find("Pelvis/Chest/Head")->position();
  EXPECT_NEAR(glm::length(head - chest), 0.42f, 0.06f);
}

TEST_F(PhysicsSandboxTest, KeyboardWalksTheCapsuleThroughTheTriggerAndAgainstTheWall) {
  GameObject* walker = Find("Walker");
  ASSERT_TRUE(HoldControl("Forward"));
  Seconds(6);
  ASSERT_TRUE(ReleaseControl("Forward"));
  EXPECT_TRUE(log().Contains("Trigger \"Trigger Zone\": \"Walker\" entered"));
  EXPECT_TRUE(log().Contains("Trigger \"Trigger Zone\": \"Walker\" left"));
  const glm::vec3 p = walker->transform()->position();
  EXPECT_NEAR(p.z, 6.0f - 0.2f - 0.4f, 0.1f);  // stopped by Wall A
  EXPECT_TRUE(walker->GetComponent<CharacterController>()->isGrounded());
}

TEST_F(PhysicsSandboxTest, AgentsPatrolThroughTheGapBetweenTheWalls) {
  GameObject* agents[2] = {Find("Agent 1"), Find("Agent 2")};
  float closest = 100;
  int crossings = 0;
  glm::vec3 last[2] = {agents[0]->transform()->position(), agents[1]->transform()->position()};
  int turns[2] = {0, 0}, target[2] = {0, 0};
  for (int frame = 0; frame < 60 * 8; ++frame) {
    Frames(1);
    for (int i = 0; i < 2; ++i) {
      const int t = agents[i]->GetComponent<NavPatrol>()->target();
      turns[i] += t != target[i];
      target[i] = t;
    }
    const glm::vec3 p0 = agents[0]->transform()->position(), p1 = agents[1]->transform()->position();
    closest = std::min(closest, glm::distance(glm::vec3(p0.x, 0, p0.z), glm::vec3(p1.x, 0, p1.z)));
    for (int i = 0; i < 2; ++i) {
      const glm::vec3 p = agents[i]->transform()->position();
      if ((last[i].z - 6) * (p.z - 6) <= 0 && last[i].z != p.z) {
        ++crossings;
        EXPECT_GT(p.x, -3 + 0.3f) << agents[i]->name() << " crossed the walls' line outside the gap";
        EXPECT_LT(p.x, 1 - 0.3f) << agents[i]->name() << " crossed the walls' line outside the gap";
      }
      last[i] = p;
    }
  }
  EXPECT_GT(closest, 0.6f) << "they kept apart passing each other";
  // About 7.5 m each way at 3 m/s and half a second's wait: there and back in 8 s.
  EXPECT_EQ(turns[0], 2);
  EXPECT_EQ(turns[1], 2);
  EXPECT_GE(crossings, 4);
  for (GameObject* a : agents) EXPECT_TRUE(a->GetComponent<CharacterController>()->isGrounded()) << a->name();
}

TEST_F(PhysicsSandboxTest, UseDropsAnotherRagdoll) {
  Seconds(1);
  auto* dropper = FindType<SandboxRagdollDropper>();
  ASSERT_NE(dropper, nullptr);
  EXPECT_EQ(dropper->dropped(), 1);
  ASSERT_TRUE(PressControl("Use"));
  EXPECT_EQ(dropper->dropped(), 2);
  Seconds(2);
  EXPECT_LT(Find("Ragdoll 2/Pelvis")->transform()->position().y, 0.8f);
}

TEST_F(PhysicsSandboxTest, DebugViewDrawsEveryColliderAsLines) {
  Frames(1);
  EXPECT_EQ(RenderService::Get().Stats().debugLines, 0);
  PhysicsDebugView::Get().set_enabled(true);
  Frames(1);
  const int lines = PhysicsDebugView::Get().lastLineCount();
  // 12 edges a box: the floor, ramps, steps, crates, walls and the trigger alone make 21.
  EXPECT_GT(lines, 21 * 12);
  EXPECT_EQ(RenderService::Get().Stats().debugLines, lines);
  PhysicsDebugView::Get().set_enabled(false);
  Frames(1);
  EXPECT_EQ(RenderService::Get().Stats().debugLines, 0);
}

}  // namespace
}  // namespace fw::test
