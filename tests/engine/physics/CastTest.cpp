// Casts: layer masks, triggers seen or not, rays that start inside, RaycastAll's order,
// sphere casts that hit a rigid body, overlaps, a moved static collider, bad input.
#include <cmath>
#include <limits>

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
