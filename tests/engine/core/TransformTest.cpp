/*
 * Checks rotation conversion and reparenting of transforms against positions worked out by hand.
 * The Euler cases turn unit axes and send angles through a quaternion and back; the hierarchy
 * cases build small trees inside a live Engine and read world pose, local values, sibling order
 * and active state.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace fw::test {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
  // Yaw 90 turns forward (+z) to +x; pitch 90 turns forward down to -y.
  ExpectNear(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(Transform::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // z first: roll 90 turns right (+x) to up (+y); then yaw 90 leaves up alone.
  ExpectNear(Transform::FromEuler({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  // The same rotation can come back as other angles, so the quaternions are compared, not the
  // triples.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(80, 350, 5), glm::vec3(300, 45, 170)}) {
    glm::quat q = Transform::FromEuler(e);
    glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
    // q and -q are one rotation, so a dot product of -1 counts as equal too.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
  Engine engine;
  auto* parent = GameObject::Create("p");
  parent->transform()->localPosition = {10, 0, 0};
  parent->transform()->set_localEulerAngles({0, 90, 0});
  auto* child = GameObject::Create("c");
  child->transform()->localPosition = {0, 0, 1};

  child->transform()->SetParent(parent->transform(), true);
  ExpectNear(child->transform()->position(), {0, 0, 1});
  EXPECT_EQ(child->transform()->GetSiblingIndex(), 0);

  // The default keeps the world pose, so the local position is (0, 0, 1) again, which the next
  // call carries over.
  child->transform()->SetParent(nullptr);
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->localPosition, {0, 0, 1});
  // The parent's yaw of 90 turns local +z into +x: (10, 0, 0) + (1, 0, 0).
  ExpectNear(child->transform()->position(), {11, 0, 0});

  auto* second = GameObject::Create("d", parent->transform());
  second->transform()->SetAsFirstSibling();
  EXPECT_EQ(parent->transform()->GetChild(0), second->transform());
  EXPECT_EQ(child->transform()->GetSiblingIndex(), 1);
}

TEST(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  Engine engine;
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c");
  EXPECT_TRUE(child->activeInHierarchy());
  child->transform()->SetParent(parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  // Only the effective state follows the parent; the child's own flag stays set.
  EXPECT_TRUE(child->activeSelf());
}

}  // namespace
}  // namespace fw::test
