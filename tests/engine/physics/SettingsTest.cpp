// What a scene sets of the world (PhysicsSettings: gravity, world floor) and layer rules
// that end with their engine.
#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

class SettingsTest : public PhysicsFixture {
 public:
  PhysicsSettings* Settings(glm::vec3 gravity, float floor) {
    auto* s = Make("Physics", {0, 0, 0})->AddComponent<PhysicsSettings>();
    s->gravity = gravity;
    s->worldFloor = floor;
    s->set_enabled(false);
    s->set_enabled(true);
    return s;
  }
};

TEST_F(SettingsTest, TheScenesGravityAndFloorHoldWhileItIsThereAndAreGivenBackAfter) {
  PhysicsSettings* s = Settings({0, -2, 0}, -5.0f);
  EXPECT_EQ(Physics::gravity(), glm::vec3(0, -2, 0));
  SphereCollider* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  Steps(50);  // one second at −2 m/s²: −2 m/s, 1 m down
  EXPECT_NEAR(rb->velocity().y, -2.0f, 0.02f);
  EXPECT_EQ(log().Count("fell below the world floor"), 0);
  Steps(100);  // three seconds in all: 9 m down, below the floor at −5
  EXPECT_EQ(log().Count("fell below the world floor"), 1);
  EXPECT_TRUE(rb->IsSleeping());

  Object::DestroyImmediate(s->gameObject());
  EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
  EXPECT_FLOAT_EQ(world().worldFloor(), -1000.0f);
}

TEST_F(SettingsTest, LayerRulesAndGravityEndWithTheirEngine) {
  {
    Engine first;
    Physics::IgnoreLayerCollision(8, 13);
    Physics::set_gravity({0, -1, 0});
    ASSERT_TRUE(Physics::GetIgnoreLayerCollision(8, 13));
  }
  Engine next;  // as the next test's fixture makes it
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 13));
  EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace fw::test
