// Casts: layer masks, triggers seen or not, rays that start inside, RaycastAll's order,
// sphere casts that hit a rigid body, overlaps, a moved static collider, bad input.
#include <cmath>
#include <limits>

#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

class CastTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    // Along +z: a wall on layer 0 at z 5, a trigger at z 3, a wall on layer 13 at z 8.
    Box("Wall", {0, 0, 5}, {4, 4, 1});
    Box("Zone", {0, 0, 3}, {4, 4, 1}, true);
    Box("Part", {0, 0, 8}, {4, 4, 1})->gameObject()->set_layer(13);
  }
};

TEST_F(CastTest, RaysByMaskAndTriggerChoice) {
  struct Case {
    const char* name;
    glm::vec3 origin;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* hit;  // null: no hit
    float distance;
  };
  const std::uint32_t all = 0xFFFFFFFFu;
  const Case cases[] = {
      {"nearest solid, triggers left out", {0, 0, 0}, all, QueryTriggerInteraction::Ignore, 100, "Wall", 4.5f},
      {"triggers seen when asked", {0, 0, 0}, all, QueryTriggerInteraction::Collide, 100, "Zone", 2.5f},
      {"only layer 13", {0, 0, 0}, 1u << 13, QueryTriggerInteraction::Ignore, 100, "Part", 7.5f},
      {"no layer in the mask", {0, 0, 0}, 1u << 4, QueryTriggerInteraction::Collide, 100, nullptr, 0},
      {"too short", {0, 0, 0}, all, QueryTriggerInteraction::Ignore, 4.0f, nullptr, 0},
      {"starting inside the wall passes through it", {0, 0, 5}, all, QueryTriggerInteraction::Ignore, 100, "Part",
       2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, {0, 0, 1}, &hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(got, c.hit != nullptr);
    if (!c.hit) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(CastTest, RaycastAllIsSortedByDistanceWithOneHitEach) {
  std::vector<RaycastHit> hits;
  // From behind, so the order of the file is not the order of the hits.
  const int n = Physics::RaycastAll({0, 0, 20}, {0, 0, -1}, hits, 100, 0xFFFFFFFFu, QueryTriggerInteraction::Collide);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider->gameObject()->name(), "Part");
  EXPECT_EQ(hits[1].collider->gameObject()->name(), "Wall");
  EXPECT_EQ(hits[2].collider->gameObject()->name(), "Zone");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 20}, {0, 0, -1}).size(), 2u);  // triggers left out by default
}

TEST_F(CastTest, SphereCastHitsARigidBodyAndSkipsWhatItStartsIn) {
  SphereCollider* ball = Ball("Ball", {3, 0, 0}, 0.5f, true, true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, &hit, 10));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, ball->transform());
  EXPECT_NEAR(hit.distance, 2.0f, 0.02f);
  EXPECT_NEAR(hit.point.x, 2.5f, 0.02f);
  // Starting inside the wall: the wall is not hit, the layer-13 part behind it is.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, &hit, 10));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Part");
}

TEST_F(CastTest, OverlapsFindTouchingCollidersByMask) {
  std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 4}, 1.2f, 0xFFFFFFFFu, QueryTriggerInteraction::Collide);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 4}, 0.6f));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 4}, 0.4f));  // between the zone and the wall
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.4f, 1u << 13));
  EXPECT_TRUE(Physics::CheckCapsule({0, 0, 2}, {0, 0, 9}, 0.1f, 1u << 13));
}

TEST_F(CastTest, AMovedStaticColliderIsFoundWhereItIsNow) {
  GameObject* wall = GameObject::Find("Wall");
  Steps(1);
  wall->transform()->localPosition = {0, 0, 6};
  Steps(1);  // the next frame's casts see the new pose
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  // Within a frame SyncTransforms takes the pose at once.
  wall->transform()->localPosition = {0, 0, 4};
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

// A world of every kind of object for comparing the cast index with Bullet's own walk:
// rotated crates (some triggers, some on layer 13), capsule pillars along each axis,
// balls (static, dynamic and kinematic), a body of two colliders, a character capsule.
class IndexTest : public CastTest {
 protected:
  float Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }
  void BuildMixedWorld() {
    Floor();
    for (int i = 0; i < 40; ++i) {
      BoxCollider* b = Box("Crate" + std::to_string(i), {-15 + 30 * Next(), 0.5f + 2 * Next(), -15 + 30 * Next()},
                           {0.5f + 2 * Next(), 0.5f + 2 * Next(), 0.5f + 2 * Next()}, i % 9 == 0);
      // Every other crate stands upright (turned about y only), the rest are tilted.
      const glm::vec3 axis = i % 2 ? glm::vec3(0, 1, 0) : glm::normalize(glm::vec3(Next(), 1, Next()));
      b->transform()->localRotation = glm::angleAxis(6.28f * Next(), axis);
      if (i % 4 == 1) b->gameObject()->set_layer(13);
    }
    for (int i = 0; i < 10; ++i) {
      GameObject* g = Make("Pillar" + std::to_string(i), {-15 + 30 * Next(), 2, -15 + 30 * Next()});
      auto* c = g->AddComponent<CapsuleCollider>();
      c->radius = 0.3f + 0.3f * Next();
      c->height = 3;
      c->direction = i % 3;
      c->set_enabled(false);
      c->set_enabled(true);
      Ball("Ball" + std::to_string(i), {-15 + 30 * Next(), 3 + 2 * Next(), -15 + 30 * Next()}, 0.3f + 0.4f * Next(),
           i % 3 != 2, i % 4 == 0);
    }
    GameObject* cart = Make("Cart", {2, 1, 2});
    cart->AddComponent<BoxCollider>()->size = {2, 0.5f, 1};
    GameObject* mast = Make("Mast", {0, 0, 0});
    mast->transform()->SetParent(cart->transform(), false);
    mast->transform()->localPosition = {0.5f, 1, 0};
    mast->AddComponent<SphereCollider>();
    cart->AddComponent<Rigidbody>();
    Make("Walker", {-3, 1, -3})->AddComponent<CharacterController>();
    Steps(20);
  }

 private:
  std::uint32_t seed_ = 7;
};

// The world's own cast index against Bullet's broadphase tree: the same hits for a
// table of rays through every kind of object, also after bodies moved and a static
// collider was moved, added and removed.
TEST_F(IndexTest, RaysFindWhatBulletsBroadphaseFinds) {
  BuildMixedWorld();
  auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::uint32_t masks[] = {0xFFFFFFFFu, 1u, 1u << 13, kDefaultRaycastLayers.value};
    std::vector<RaycastHit> own, bullet;
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
      const glm::vec3 origin(-18 + 36 * Next(), 0.2f + 4 * Next(), -18 + 36 * Next());
      const glm::vec3 dir(Next() - 0.5f, 0.4f * (Next() - 0.6f), Next() - 0.5f);
      const std::uint32_t mask = masks[i % 4];
      const auto triggers = i % 3 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
      const float length = i % 5 ? 40.0f : 6.0f;
      SCOPED_TRACE(i);
      RaycastHit a, b;
      world().set_castIndexEnabled(true);
      const bool ha = world().Raycast(origin, dir, &a, length, mask, triggers);
      world().RaycastAll(origin, dir, own, length, mask, triggers);
      world().set_castIndexEnabled(false);
      const bool hb = world().Raycast(origin, dir, &b, length, mask, triggers);
      world().RaycastAll(origin, dir, bullet, length, mask, triggers);
      ASSERT_EQ(ha, hb);
      hits += ha;
      if (ha) {
        EXPECT_EQ(a.collider, b.collider);
        EXPECT_FLOAT_EQ(a.distance, b.distance);
        EXPECT_EQ(a.normal, b.normal);
      }
      ASSERT_EQ(own.size(), bullet.size());
      for (size_t k = 0; k < own.size(); ++k) {
        EXPECT_EQ(own[k].collider, bullet[k].collider);
        EXPECT_FLOAT_EQ(own[k].distance, bullet[k].distance);
      }
    }
    EXPECT_GT(hits, 100);  // the table reaches the world
  };
  compare("settled");
  Steps(15);
  compare("bodies moving");
  GameObject::Find("Crate3")->transform()->localPosition = {0, 1, 0};
  Box("Late", {4, 1, -4}, {3, 2, 3});
  Object::DestroyImmediate(GameObject::Find("Crate5"));
  Physics::SyncTransforms();
  compare("statics moved, added and removed");
}

// The character capsule's sweeps in closed form against Bullet's convex sweeps: the
// same distance, facing the same way. Bullet rounds its boxes' edges by their 4 cm
// margin, so a hit on an edge may come up to a few centimetres later there; a capsule
// that starts touching something is pushed out by the move before it sweeps, and the
// two tell the way out of a touch differently, so those starts are left out.
TEST_F(IndexTest, CapsuleSweepsMeetWhatBulletsSweepsMeet) {
  BuildMixedWorld();
  auto* self = Make("Probe", {0, 50, 0})->AddComponent<CharacterController>();
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(i);
    const glm::vec3 centre(-18 + 36 * Next(), 0.95f + 3 * Next(), -18 + 36 * Next());
    glm::vec3 motion(4 * (Next() - 0.5f), 0, 4 * (Next() - 0.5f));
    if (i % 3 == 0) motion = {0, -3 * Next() - 0.1f, 0};  // the drops and lifts of a move
    if (i % 3 == 1) motion.y = 2 * (Next() - 0.5f);
    const float radius = 0.3f + 0.2f * Next(), height = 1.8f;
    CapsuleSweep a, b;
    world().set_castIndexEnabled(true);
    const bool ha = world().SweepCapsule(self, centre, radius, height, motion, a);
    world().set_castIndexEnabled(false);
    const bool hb = world().SweepCapsule(self, centre, radius, height, motion, b);
    if ((ha && a.distance < 1e-3f) || (hb && b.distance < 1e-3f)) continue;
    // A graze within the tolerance may count on one side only.
    if (ha != hb) {
      const CapsuleSweep& h = ha ? a : b;
      EXPECT_GT(h.distance, glm::length(motion) - 0.05f) << h.collider->gameObject()->name();
      continue;
    }
    if (!ha) continue;
    ++hits;
    EXPECT_NEAR(a.distance, b.distance, 0.05f) << a.collider->gameObject()->name() << " / "
                                              << b.collider->gameObject()->name();
    if (a.collider == b.collider) {
      EXPECT_GT(glm::dot(a.normal, b.normal), 0.9f) << a.collider->gameObject()->name();
    }
  }
  world().set_castIndexEnabled(true);
  EXPECT_GT(hits, 80);  // the table reaches the world
}

TEST_F(CastTest, NonFiniteInputIsRefusedWithOneErrorEach) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, inf}));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {nan, 0, 1}));
  EXPECT_EQ(log().Count("not a finite number"), 3);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));  // no direction: no hit, no error
  EXPECT_EQ(log().Count("not a finite number"), 3);
}

}  // namespace
}  // namespace fw::test
