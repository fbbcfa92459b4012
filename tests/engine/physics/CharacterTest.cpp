// The character capsule: steps, walls, sliding, slopes, the grounded flag, crouching
// under a bar, pushing a crate, triggers and ignored pairs.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

class CharacterTest : public PhysicsFixture {
 protected:
  // A capsule 1.8 m tall, 0.4 m radius, its object at the feet.
  CharacterController* Walker(glm::vec3 feet) {
    GameObject* g = Make("Walker", feet);
    auto* cc = g->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    cc->center = {0, 0.9f, 0};
    cc->stepOffset = 0.3f;
    return cc;
  }
  // Walks at `velocity` m/s (gravity added) for `seconds`, one Move per frame.
  void Walk(CharacterController* cc, glm::vec3 velocity, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) {
      Steps(1);
      cc->SimpleMove(velocity);
    }
  }
  BoxCollider* Ramp(const std::string& name, float degrees) {
    // A long slab tilted about x, rising towards +z, its low edge at z 2 on the floor.
    const float len = 8.0f;
    const float a = glm::radians(degrees);
    BoxCollider* b = Box(name, {0, std::sin(a) * len * 0.5f - 0.25f * std::cos(a), 2 + std::cos(a) * len * 0.5f},
                         {4, 0.5f, len});
    b->transform()->localRotation = Transform::FromEuler({-degrees, 0, 0});
    return b;
  }
};

TEST_F(CharacterTest, ClimbsAStepButNotAWallAndStandsGrounded) {
  struct Case {
    const char* name;
    float stepHeight;
    bool climbs;
  };
  const Case cases[] = {{"a 0.2 m step", 0.2f, true}, {"a 0.29 m step", 0.29f, true}, {"a 0.6 m wall", 0.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* n : {"Floor", "Step", "Walker"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    Floor();
    Box("Step", {0, c.stepHeight * 0.5f, 3}, {4, c.stepHeight, 2});
    CharacterController* cc = Walker({0, 0.05f, 0});
    Walk(cc, {0, 0, 0}, 0.2f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.05f);
    Walk(cc, {0, 0, 2}, 1.5f);  // 3 m forward: over the step's front edge at z 2
    const glm::vec3 p = cc->transform()->position();
    EXPECT_TRUE(cc->isGrounded());
    if (c.climbs) {
      EXPECT_NEAR(p.y, c.stepHeight, 0.05f);
      EXPECT_GT(p.z, 2.5f);
    } else {
      EXPECT_NEAR(p.y, 0.0f, 0.05f);
      EXPECT_NEAR(p.z, 2.0f - 0.4f, 0.06f);  // against the wall, keeping its radius
      EXPECT_TRUE(Any(cc->collisionFlags(), CollisionFlags::Sides));
    }
  }
}

TEST_F(CharacterTest, SlidesAlongAWallItMeetsAtAnAngle) {
  Floor();
  Box("Wall", {0, 1, 2}, {20, 2, 1});  // its near face at z 1.5
  CharacterController* cc = Walker({0, 0.05f, 0});
  Walk(cc, {2, 0, 2}, 1.0f);
  const glm::vec3 p = cc->transform()->position();
  EXPECT_NEAR(p.z, 1.5f - 0.4f, 0.06f);
  EXPECT_GT(p.x, 1.6f);  // kept going along the wall (not stuck at the corner of contact)
}

TEST_F(CharacterTest, WalksUpAGentleSlopeButNotASteepOne) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case& c : {Case{25, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    for (const char* n : {"Floor", "Ramp", "Walker"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    Floor();
    Ramp("Ramp", c.degrees);
    CharacterController* cc = Walker({0, 0.05f, 0});
    Walk(cc, {0, 0, 2}, 2.5f);
    const float y = cc->transform()->position().y;
    if (c.climbs) {
      EXPECT_GT(y, 1.0f);
    } else {
      EXPECT_LT(y, 0.35f);
    }
  }
}

TEST_F(CharacterTest, FallsWhenNothingIsBelowAndLandsGrounded) {
  Floor();
  CharacterController* cc = Walker({0, 3, 0});
  Walk(cc, {0, 0, 0}, 0.1f);
  EXPECT_FALSE(cc->isGrounded());
  Walk(cc, {0, 0, 0}, 1.5f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.05f);
}

TEST_F(CharacterTest, CrouchedCapsuleFitsUnderABarTheStandingOneHits) {
  Floor();
  Box("Bar", {0, 1.6f, 3}, {4, 0.4f, 1});  // underside at 1.4 m
  CharacterController* cc = Walker({0, 0.05f, 0});
  Walk(cc, {0, 0, 2}, 1.5f);
  EXPECT_LT(cc->transform()->position().z, 2.5f - 0.4f + 0.06f);  // stopped by the bar
  cc->height = 1.2f;
  cc->center = {0, 0.6f, 0};
  Walk(cc, {0, 0, 2}, 1.5f);
  EXPECT_GT(cc->transform()->position().z, 4.0f);  // crouched, it passes under
  // The world's capsule follows the new height: a ray at 1.5 m passes above it.
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(cc->transform()->position() + glm::vec3(-3, 1.5f, 0), {1, 0, 0}, &hit, 6));
  EXPECT_TRUE(Physics::Raycast(cc->transform()->position() + glm::vec3(-3, 1.0f, 0), {1, 0, 0}, &hit, 6));
  EXPECT_EQ(hit.collider, cc);
}

TEST_F(CharacterTest, PushesACrateItWalksInto) {
  Floor();
  GameObject* crate = Make("Crate", {0, 0.5f, 2});
  crate->AddComponent<BoxCollider>();
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->set_mass(5);
  CharacterController* cc = Walker({0, 0.05f, 0});
  Walk(cc, {0, 0, 1.5f}, 2.0f);
  EXPECT_GT(crate->transform()->position().z, 3.0f);
  EXPECT_GT(cc->transform()->position().z, 1.5f);
}

TEST_F(CharacterTest, TriggersSeeTheCapsuleAndIgnoredPairsLetItThrough) {
  Floor();
  auto* zone = Box("Zone", {0, 1, 2}, {4, 2, 1}, true)->gameObject()->AddComponent<ContactLog>();
  BoxCollider* wall = Box("Wall", {0, 1, 5}, {4, 2, 1});
  CharacterController* cc = Walker({0, 0.05f, 0});
  Physics::IgnoreCollision(cc, wall);
  Walk(cc, {0, 0, 2}, 4.0f);
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Walker", "exit Walker"}));
  EXPECT_GT(cc->transform()->position().z, 6.0f);
  // A layer pair ignored by the matrix works the same way.
  cc->gameObject()->set_layer(8);
  BoxCollider* wall2 = Box("Wall2", {0, 1, 12}, {4, 2, 1});
  wall2->gameObject()->set_layer(12);
  Physics::IgnoreLayerCollision(8, 12);
  Walk(cc, {0, 0, 2}, 4.0f);
  EXPECT_GT(cc->transform()->position().z, 13.0f);
}

}  // namespace
}  // namespace fw::test
