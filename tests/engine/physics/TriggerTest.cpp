// Buffered trigger events: one enter and one exit per pair, after the step that found
// them, also when a collider is disabled or destroyed inside, and none for pairs the
// layer matrix or a pair ignore keeps apart.
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

// The lambdas in the table reach the fixture through a TriggerTest reference, which works because
// PhysicsFixture keeps its helpers public.
class TriggerTest : public PhysicsFixture {};

struct TriggerCase {
  const char* name;
  // Builds the mover (a body called "Mover") and returns it; the trigger "Zone" is a
  // static 2 m box at the origin with a ContactLog.
  std::function<void(TriggerTest&, GameObject* mover)> act;
  // Compared whole and in order, so a repeated or extra event fails the case just as a lost one
  // does.
  std::vector<std::string> zoneEvents;
  // The same events seen from the mover's side; compared only if its log still exists after act.
  std::vector<std::string> moverEvents;
};

TEST_F(TriggerTest, TableOfCases) {
  const std::vector<TriggerCase> cases = {
      {"a kinematic body moved in, kept there, moved out",
       [](TriggerTest& t, GameObject* m) {
         // The zone spans -1 to 1 on each axis, so the origin puts the mover wholly inside and x
         // 10 wholly outside.
         m->transform()->localPosition = {0, 0, 0};
         t.Steps(5);  // stays inside: no repeat
         m->transform()->localPosition = {10, 0, 0};
         t.Steps(2);
       },
       {"enter Mover", "exit Mover"},
       {"enter Zone", "exit Zone"}},
      {"disabled inside: the exit comes at once",
       [](TriggerTest& t, GameObject* m) {
         m->transform()->localPosition = {0, 0, 0};
         t.Steps(2);
         // No step follows, so both exits have to be delivered within this call to be in the logs
         // when they are compared.
         m->GetComponent<Collider>()->set_enabled(false);
       },
       {"enter Mover", "exit Mover"},
       {"enter Zone", "exit Zone"}},
      {"deactivated inside",
       [](TriggerTest& t, GameObject* m) {
         m->transform()->localPosition = {0, 0, 0};
         t.Steps(2);
         // The mover's own log is expected to get its exit too, although its object is being
         // deactivated.
         m->SetActive(false);
       },
       {"enter Mover", "exit Mover"},
       {"enter Zone", "exit Zone"}},
      {"destroyed inside: the exit comes when it goes, at the end of the frame",
       [](TriggerTest& t, GameObject* m) {
         m->transform()->localPosition = {0, 0, 0};
         t.Steps(2);
         Object::Destroy(m);
         // Destroy is deferred, so this frame has to end before the zone can be told.
         t.Steps(1);
       },
       {"enter Mover", "exit Mover"},
       {"enter Zone"}},
      {"an ignored layer pair",
       [](TriggerTest& t, GameObject* m) {
         m->set_layer(8);
         // The mover is on layer 8 and the zone on 0. The rule is in place before the move, so the
         // overlap must never be reported.
         Physics::IgnoreLayerCollision(8, 0);
         m->transform()->localPosition = {0, 0, 0};
         t.Steps(3);
       },
       {},
       {}},
      {"a layer pair ignored while inside, then allowed again",
       [](TriggerTest& t, GameObject* m) {
         m->set_layer(8);
         m->transform()->localPosition = {0, 0, 0};
         t.Steps(2);
         // Nothing moves from here on: ignoring the pair must end the overlap with an exit, and
         // lifting the rule must report the same overlap as a new enter.
         Physics::IgnoreLayerCollision(8, 0);
         t.Steps(2);
         Physics::IgnoreLayerCollision(8, 0, false);
         t.Steps(2);
       },
       {"enter Mover", "exit Mover", "enter Mover"},
       {"enter Zone", "exit Zone", "enter Zone"}},
      {"an ignored collider pair",
       [](TriggerTest& t, GameObject* m) {
         Physics::IgnoreCollision(m->GetComponent<Collider>(), GameObject::Find("Zone")->GetComponent<Collider>());
         m->transform()->localPosition = {0, 0, 0};
         t.Steps(3);
       },
       {},
       {}},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case: the previous case's objects go first.
    for (GameObject* g : std::vector<GameObject*>{GameObject::Find("Zone"), GameObject::Find("Mover")})
      if (g) Object::DestroyImmediate(g);
    // All cases share the fixture's one engine, so a layer rule left by an earlier case would
    // silence the later ones that use layer 8.
    Physics::IgnoreLayerCollision(8, 0, false);
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    SphereCollider* mover = Ball("Mover", {10, 0, 0}, 0.25f, true, true);
    // Held by Ref and tested before use, because one case destroys the mover and its log with it.
    Ref<ContactLog> moverLog(mover->gameObject()->AddComponent<ContactLog>());
    // One step with the mover still outside, so that the events compared come from act alone.
    Steps(1);
    c.act(*this, mover->gameObject());
    EXPECT_EQ(zoneLog->events, c.zoneEvents);
    if (moverLog) {
      EXPECT_EQ(moverLog->events, c.moverEvents);
    }
  }
}

TEST_F(TriggerTest, DynamicBodyFallsThroughATriggerAndOntoTheFloorWithOneImpact) {
  Floor();
  auto* zone = Box("Zone", {0, 2, 0}, {2, 1, 2}, true)->gameObject()->AddComponent<ContactLog>();
  SphereCollider* ball = Ball("Ball", {0, 4, 0}, 0.25f);
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  Steps(150);  // three seconds: falls, bounces a little and rests
  // The zone covers y 1.5 to 2.5. A bounce lifting the ball's centre above 1.25 would touch it
  // again and add a second enter, so this also bounds the bounce.
  EXPECT_EQ(zone->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  ASSERT_FALSE(ballLog->events.empty());
  EXPECT_EQ(ballLog->events[0], "enter Zone");
  // The number of bounces is left open: each adds one hit and one left, and resting leaves one hit
  // unmatched, as in 3 hits - 2 lefts = 1.
  EXPECT_EQ(std::count(ballLog->events.begin(), ballLog->events.end(), "hit Floor") -
                std::count(ballLog->events.begin(), ballLog->events.end(), "left Floor"),
            1);
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(TriggerTest, FirstImpactReportsTheSpeedItStruckWith) {
  Floor();
  SphereCollider* ball = Ball("Ball", {0, 2.25f, 0}, 0.25f);
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  float speed = 0;
  // Stops at the first event, before a later bounce can overwrite lastSpeed.
  for (int i = 0; i < 100 && log->events.empty(); ++i) {
    Steps(1);
    speed = log->lastSpeed;
  }
  ASSERT_EQ(log->events.front(), "hit Floor");
  // The ball's underside starts 2.25 - 0.25 = 2 m up, so it lands at sqrt(2 * 9.81 * 2), about
  // 6.26 m/s. One step of gravity is about 0.2 m/s, well within the tolerance.
  EXPECT_NEAR(speed, std::sqrt(2 * 9.81f * 2.0f), 0.5f);
}

TEST_F(TriggerTest, TriggerOnAChildOfABodyReportsToTheBodysObjectToo) {
  BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* carrier = Make("Carrier", {10, 0, 0});
  auto* body = carrier->AddComponent<Rigidbody>();
  body->set_isKinematic(true);
  auto* carrierLog = carrier->AddComponent<ContactLog>();
  GameObject* sensor = GameObject::Create("Sensor", carrier->transform());
  auto* s = sensor->AddComponent<SphereCollider>();
  s->isTrigger = true;
  s->set_enabled(false);
  s->set_enabled(true);
  // The collider sits on the child and the body on its parent, so the link has to be found up the
  // hierarchy.
  EXPECT_EQ(s->attachedRigidbody(), body);
  (void)zone;
  // Only the parent is moved; the sensor is carried into the zone with it. Both colliders are
  // triggers, and the pair must still report.
  carrier->transform()->localPosition = {0, 0, 0};
  Steps(2);
  EXPECT_EQ(carrierLog->events, (std::vector<std::string>{"enter Zone"}));
}

TEST_F(TriggerTest, BodyDestroyedOnTheFloorEndsItsContactsWhateverItsComponentOrder) {
  // The body before or after its collider on the object: disabling the body first
  // takes the collider out of the world, and its floor contact must end with it.
  for (bool bodyFirst : {true, false}) {
    SCOPED_TRACE(bodyFirst ? "body first" : "collider first");
    BoxCollider* floor = Floor();
    auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
    GameObject* crate = Make("Crate", {0, 0.6f, 0});
    if (bodyFirst) crate->AddComponent<Rigidbody>();
    auto* box = crate->AddComponent<BoxCollider>();
    box->size = {0.5f, 0.5f, 0.5f};
    box->set_enabled(false);
    box->set_enabled(true);
    if (!bodyFirst) crate->AddComponent<Rigidbody>();
    // The underside starts at 0.6 - 0.25 = 0.35 m, a fall of about 0.27 s, so 1.2 s leaves time to
    // land and settle.
    Steps(60);
    // A lone hit with no left shows that the crate is still touching when it is destroyed.
    ASSERT_EQ(floorLog->events, (std::vector<std::string>{"hit Crate"}));
    Object::Destroy(crate);
    Steps(3);
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"hit Crate", "left Crate"}));
    // The next round builds its own floor with an empty log; the step lets this deferred destroy
    // finish first.
    Object::Destroy(floor->gameObject());
    Steps(1);
  }
}

}  // namespace
}  // namespace fw::test
