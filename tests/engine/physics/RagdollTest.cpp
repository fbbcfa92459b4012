// A ragdoll: kinematic, its bodies follow the bones' pose; switched to dynamic, it
// falls onto the floor as one, every joint holding.
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Ragdoll.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

class RagdollTest : public PhysicsFixture {
 protected:
  // Pelvis, Chest above it, Head above that; a cone-twist and a hinge joint.
  Ragdoll* Build(glm::vec3 at) {
    GameObject* root = Make("Npc", at);
    auto bone = [&](const char* name, Transform* parent, glm::vec3 local, glm::vec3 size) {
      GameObject* g = GameObject::Create(name, parent);
      g->transform()->localPosition = local;
      auto* box = g->AddComponent<BoxCollider>();
      box->size = size;
      box->center = {0, size.y * 0.5f, 0};
      box->set_enabled(false);
      box->set_enabled(true);
      auto* rb = g->AddComponent<Rigidbody>();
      rb->set_isKinematic(true);
      return g;
    };
    GameObject* pelvis = bone("Pelvis", root->transform(), {0, 1, 0}, {0.3f, 0.2f, 0.2f});
    GameObject* chest = bone("Chest", pelvis->transform(), {0, 0.22f, 0}, {0.36f, 0.4f, 0.2f});
    bone("Head", chest->transform(), {0, 0.42f, 0}, {0.2f, 0.22f, 0.2f});
    auto* rag = root->AddComponent<Ragdoll>();
    Ragdoll::Joint spine;
    spine.body = "Pelvis/Chest";
    spine.connectedBody = "Pelvis";
    spine.spec.swingLimit = 25;
    spine.spec.twistLimit = 15;
    Ragdoll::Joint neck;
    neck.body = "Pelvis/Chest/Head";
    neck.connectedBody = "Pelvis/Chest";
    neck.type = "hinge";
    neck.spec.axis = {1, 0, 0};
    neck.spec.lowLimit = -40;
    neck.spec.highLimit = 40;
    rag->joints = {spine, neck};
    return rag;
  }
};

TEST_F(RagdollTest, KinematicBonesFollowThePoseThenFallAsOneWhenSwitched) {
  Floor();
  Ragdoll* rag = Build({0, 0, 0});
  Steps(2);  // Start makes the joints
  EXPECT_EQ(rag->activeJoints(), 2);
  ASSERT_EQ(rag->Bodies().size(), 3u);
  Transform* pelvis = rag->transform()->Find("Pelvis");
  Transform* chest = rag->transform()->Find("Pelvis/Chest");
  Transform* head = rag->transform()->Find("Pelvis/Chest/Head");
  const glm::vec3 chestInPelvis = glm::inverse(pelvis->rotation()) * (chest->position() - pelvis->position());
  const glm::vec3 headInChest = glm::inverse(chest->rotation()) * (head->position() - chest->position());

  // Alive: moving the character (the animated pose) moves the bodies; gravity does not.
  rag->transform()->localPosition = {0, 0, 2};
  Steps(25);
  EXPECT_NEAR(pelvis->position().y, 1.0f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1.1f, -5}, {0, 0, 1}, &hit, 20));
  EXPECT_EQ(hit.transform, pelvis);  // the world sees the body where the pose put it

  // Dead: a push, and it falls.
  rag->SetKinematic(false);
  chest->GetComponent<Rigidbody>()->AddForce({0, 0, 20}, ForceMode::Impulse);
  Steps(150);
  EXPECT_LT(pelvis->position().y, 0.45f);
  EXPECT_GT(pelvis->position().y, 0.0f);  // on the floor, not through it
  EXPECT_GT(chest->position().z, 2.0f);
  // Joined: each child stays at its joint's place on its parent (the anchors are the
  // children's origins here).
  auto gap = [](Transform* parent, Transform* child, glm::vec3 bind) {
    return glm::length(parent->position() + parent->rotation() * bind - child->position());
  };
  EXPECT_LT(gap(pelvis, chest, chestInPelvis), 0.05f);
  EXPECT_LT(gap(chest, head, headInChest), 0.05f);
  EXPECT_EQ(rag->activeJoints(), 2);
  // Every body is at rest on the floor, not spinning for ever.
  Steps(200);
  for (Rigidbody* rb : rag->Bodies()) EXPECT_LT(glm::length(rb->velocity()), 0.2f);
}

TEST_F(RagdollTest, JointsGoWithTheComponentOrEitherBody) {
  Ragdoll* rag = Build({0, 0, 0});
  Steps(1);
  EXPECT_EQ(rag->activeJoints(), 2);
  rag->set_enabled(false);
  EXPECT_EQ(rag->activeJoints(), 0);
  rag->set_enabled(true);
  EXPECT_EQ(rag->activeJoints(), 2);
  Object::DestroyImmediate(rag->transform()->Find("Pelvis/Chest/Head")->gameObject());
  EXPECT_EQ(rag->activeJoints(), 1);
}

}  // namespace
}  // namespace fw::test
