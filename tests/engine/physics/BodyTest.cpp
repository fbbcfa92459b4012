// Rigid bodies: impulses and force modes, kinematic ↔ dynamic at run time, gravity,
// sleeping, a body falling out of the world, and refused non-finite input.
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRule) {
  // With no gravity the push is the only thing that changes the velocity.
  Physics::set_gravity({0, 0, 0});
  struct Case {
    ForceMode mode;
    float mass;
    glm::vec3 push;
    glm::vec3 expected;  // velocity after one step
  };
  const Case cases[] = {
      {ForceMode::Impulse, 4.0f, {8, 0, 0}, {2, 0, 0}},          // impulse / mass
      {ForceMode::VelocityChange, 4.0f, {8, 0, 0}, {8, 0, 0}},   // mass ignored
      {ForceMode::Force, 2.0f, {100, 0, 0}, {1, 0, 0}},          // F / m × 0.02 s
      {ForceMode::Acceleration, 2.0f, {100, 0, 0}, {2, 0, 0}},   // a × 0.02 s
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    // The earlier balls keep drifting along x while later rows run. The fastest does 8 m/s for
    // three more steps, about 0.5 m, so the 10 m spacing keeps them from touching.
    SphereCollider* s = Ball("Ball" + std::to_string(i), {static_cast<float>(10 * i), 0, 0}, 0.5f);
    ++i;
    auto* rb = s->GetComponent<Rigidbody>();
    rb->set_mass(c.mass);
    rb->AddForce(c.push, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
  }
}

TEST_F(BodyTest, KinematicBodyHoldsUntilSwitchedAndThenFalls) {
  Physics::set_gravity({0, -10, 0});
  SphereCollider* s = Ball("Ball", {0, 10, 0}, 0.5f, true, true);
  auto* rb = s->GetComponent<Rigidbody>();
  Steps(25);
  EXPECT_FLOAT_EQ(s->transform()->position().y, 10.0f);
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);  // kinematic bodies take no force
  Steps(1);
  EXPECT_FLOAT_EQ(s->transform()->position().y, 10.0f);
  rb->set_isKinematic(false);
  Steps(50);  // one second: ½ g t² = 5 m
  // Steps of 0.02 s do not follow the exact curve. When each step adds speed before it moves, 50
  // steps cover 10 × 0.02² × 1275 = 5.1 m, so the ball ends near 4.9, inside the tolerance.
  EXPECT_NEAR(s->transform()->position().y, 5.0f, 0.15f);
  // Falling from rest for one second gives -10, so the impulse applied while kinematic was dropped
  // and not saved up for the switch.
  EXPECT_NEAR(rb->velocity().y, -10.0f, 0.05f);
  rb->set_isKinematic(true);
  const float held = s->transform()->position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(s->transform()->position().y, held);
}

TEST_F(BodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
  Physics::set_gravity({0, 0, 0});
  SphereCollider* pusher = Ball("Pusher", {-2, 0, 0}, 0.5f, true, true);
  SphereCollider* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  for (int i = 0; i < 50; ++i) {
    // A step lasts 0.02 s, so 0.05 m each makes 2.5 m/s. Over 50 steps the pusher goes from -2 to
    // 0.5 and meets the ball when its centre passes -1.
    pusher->transform()->localPosition.x += 0.05f;  // 2.5 m/s
    Steps(1);
  }
  // The two radii add up to 1 m; 0.9 allows for a little overlap at the contact.
  EXPECT_GT(ball->transform()->position().x, pusher->transform()->position().x + 0.9f);
  EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 1.0f);
  EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-4f);  // not pushed back
}

TEST_F(BodyTest, GravityIsSettableAndBodiesWithoutItFloat) {
  Physics::set_gravity({0, -9.81f, 0});
  EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
  SphereCollider* a = Ball("A", {0, 0, 0}, 0.5f);
  SphereCollider* b = Ball("B", {5, 0, 0}, 0.5f);
  b->GetComponent<Rigidbody>()->set_useGravity(false);
  // Set after both bodies exist, so live bodies must pick up the new value. One second at 4 m/s²
  // moves A by 2 m along z, and its unchanged y shows that nothing of the old pull is left.
  Physics::set_gravity({0, 0, 4});
  Steps(50);
  EXPECT_NEAR(a->transform()->position().z, 2.0f, 0.1f);
  EXPECT_NEAR(a->transform()->position().y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(b->transform()->position().z, 0.0f);
}

TEST_F(BodyTest, RestingBodySleepsAndWakesWhenPushed) {
  Floor();
  SphereCollider* s = Ball("Ball", {0, 0.5f, 0}, 0.5f);
  auto* rb = s->GetComponent<Rigidbody>();
  // Four seconds, time enough for the ball to settle and be put to sleep.
  Steps(200);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
  // Checked before the next step: the push itself has to wake the body.
  EXPECT_FALSE(rb->IsSleeping());
  Steps(10);
  // At 3 m/s, 0.2 s would cover 0.6 m; the lower bound leaves room for friction.
  EXPECT_GT(s->transform()->position().x, 0.3f);
}

TEST_F(BodyTest, FrozenRotationKeepsTheBodyUpright) {
  Physics::set_gravity({0, 0, 0});
  GameObject* g = Make("Crate", {0, 0, 0});
  auto* box = g->AddComponent<BoxCollider>();
  (void)box;
  auto* rb = g->AddComponent<Rigidbody>();
  // The flags stand for x, y and z, so only the turn about y stays free.
  rb->set_freezeRotation(true, false, true);
  // The lever (1, 1, 0) crossed with the push (0, 0, 5) gives a torque of (5, -5, 0). The x part
  // must vanish and the y part must remain; it is negative, hence the abs below.
  rb->AddForceAtPosition({0, 0, 5}, {1, 1, 0}, ForceMode::Impulse);  // would spin about x and y
  Steps(20);
  const glm::vec3 w = rb->angularVelocity();
  EXPECT_NEAR(w.x, 0.0f, 1e-4f);
  EXPECT_NEAR(w.z, 0.0f, 1e-4f);
  EXPECT_GT(std::abs(w.y), 1.0f);
}

TEST_F(BodyTest, ABodyBelowTheWorldFloorIsReportedOnceAndPutToSleep) {
  world().set_worldFloor(-20.0f);
  SphereCollider* s = Ball("Lost", {0, 0, 0}, 0.5f);
  Steps(150);  // three seconds of falling: 44 m
  EXPECT_EQ(log().Count("fell below the world floor"), 1);
  EXPECT_TRUE(s->GetComponent<Rigidbody>()->IsSleeping());
  const float y = s->transform()->position().y;
  EXPECT_LT(y, -20.0f);
  // After 20 m the ball falls at about 20 m/s, or 0.4 m a step. Ending above -22 shows it was
  // stopped within a few steps of crossing the floor, not after the whole 44 m.
  EXPECT_GT(y, -22.0f);
  Steps(50);
  EXPECT_FLOAT_EQ(s->transform()->position().y, y);
  // Put back above the floor, it falls again.
  s->transform()->localPosition = {0, 0, 0};
  // Moving the transform must wake the body as well. In 0.2 s it falls about 0.2 m, past the -0.1
  // checked next.
  Steps(10);
  EXPECT_LT(s->transform()->position().y, -0.1f);
  EXPECT_FALSE(s->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(BodyTest, AColliderWhoseOwnBodyComesAfterItLeavesTheBodyAboveIt) {
  // The collider is part of the parent's body until the child's own body arrives.
  Ball("Parent", {0, 5, 0}, 0.5f);
  GameObject* child = GameObject::Create("Child", GameObject::Find("Parent")->transform());
  child->transform()->localPosition = {0, 1, 0};
  child->AddComponent<BoxCollider>();
  EXPECT_EQ(world().ColliderCount(), 2);
  auto* rb = child->AddComponent<Rigidbody>();
  EXPECT_EQ(world().ColliderCount(), 2);  // one body each, not both in the parent's
  EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  Object::DestroyImmediate(child);
  EXPECT_EQ(world().ColliderCount(), 1);
  // Stepping once the child is gone would run into any shape of it still left in the world.
  Steps(5);
}

TEST_F(BodyTest, NonFiniteForcesVelocitiesAndPosesNeverReachTheWorld) {
  Physics::set_gravity({0, 0, 0});
  SphereCollider* s = Ball("Ball", {0, 0, 0}, 0.5f);
  auto* rb = s->GetComponent<Rigidbody>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rb->AddForce({nan, 0, 0}, ForceMode::Impulse);
  rb->set_velocity({0, std::numeric_limits<float>::infinity(), 0});
  // One message for the force and one for the velocity.
  EXPECT_EQ(log().Count("not a finite number"), 2);
  s->transform()->localPosition = {nan, 0, 0};
  Steps(5);
  EXPECT_EQ(log().Count("pose that is not finite"), 1);  // once, not every step
  s->transform()->localPosition = {1, 0, 0};
  Steps(1);
  EXPECT_FLOAT_EQ(rb->position().x, 1.0f);
  // Exactly zero: neither refused value got in, and the jump from 0 to 1 was taken as a new place,
  // not as motion.
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace fw::test
