// NPCBrain: the state rule as a table, and sight in a small world: the player in the
// cone and range is hunted or attacked, a wall or its back hides the player, the
// player behind it is reported for backstabs, and enemies and allies engage each other.
// Cover: the take-cover rules as a table, the cover search over colliders and cover
// points, and a soldier under fire that runs behind a crate and comes out again.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "kit/npc/NPCBrain.h"
#include "kit/npc/NPCRegistry.h"

namespace fw::test {
namespace {

using S = NPCBrain::State;
// Each Step with this value advances the world by a sixtieth of a second, so a loop of 60 * 4
// steps covers four seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Next is called without a brain object, on a Percept filled by hand, so this table needs no
// engine, scene or registry. A row gives the current state and what is perceived, and names the
// state that must follow.
TEST(NPCBrainRuleTest, TransitionTable) {
  struct Case {
    const char* what;
    S from;
    bool sees, inRange, heard, damaged;
    // How long the target has been out of sight. The row where a search sees it again keeps 3 here
    // although it sees the target, so sight has to win over the timer.
    float lostFor;
    bool follow, waypoints;
    S to;
  };
  // Giving up after lostFor 6 ends in three places: Follow when the NPC follows the player, Patrol
  // when it has waypoints, Idle when it has neither.
  const Case cases[] = {
      {"idle sees the player far off: hunts", S::Idle, true, false, false, false, 0, false, false, S::Hunt},
      {"patrol sees the player close: attacks", S::Patrol, true, true, false, false, 0, false, true, S::Attack},
      {"hunt comes into range: attacks", S::Hunt, true, true, false, false, 0, false, false, S::Attack},
      {"attack, target backs off: hunts", S::Attack, true, false, false, false, 0, false, false, S::Hunt},
      {"attack loses sight: searches", S::Attack, false, false, false, false, 0.1f, false, false, S::Search},
      {"hunt loses sight: searches", S::Hunt, false, false, false, false, 0.1f, false, true, S::Search},
      {"search keeps looking", S::Search, false, false, false, false, 3, false, true, S::Search},
      {"search gives up: patrols", S::Search, false, false, false, false, 6, false, true, S::Patrol},
      {"search gives up: idles", S::Search, false, false, false, false, 6, false, false, S::Idle},
      {"search sees it again: hunts", S::Search, true, false, false, false, 3, false, false, S::Hunt},
      {"idle hears a shot: alerted", S::Idle, false, false, true, false, 99, false, false, S::Alerted},
      {"patrol hit by an unseen attacker: alerted", S::Patrol, false, false, false, true, 99, false, true, S::Alerted},
      {"alerted looks on", S::Alerted, false, false, false, false, 2, false, false, S::Alerted},
      {"alerted gives up", S::Alerted, false, false, false, false, 6, false, true, S::Patrol},
      {"ally told to follow", S::Idle, false, false, false, false, 99, true, false, S::Follow},
      {"following ally sees an enemy: attacks", S::Follow, true, true, false, false, 0, true, false, S::Attack},
      {"following ally after the fight: follows again", S::Search, false, false, false, false, 6, true, false,
       S::Follow},
      {"idle with waypoints: patrols", S::Idle, false, false, false, false, 99, false, true, S::Patrol},
  };
  for (const Case& c : cases) {
    // All rows share one expectation, so the trace is what tells which row failed.
    SCOPED_TRACE(c.what);
    NPCBrain::Percept p;
    p.seesTarget = c.sees;
    p.inAttackRange = c.inRange;
    p.heard = c.heard;
    p.damaged = c.damaged;
    p.lostFor = c.lostFor;
    // One search time for the whole table: lostFor 3 is still inside it, 6 is past it.
    p.searchTime = 5;
    p.followPlayer = c.follow;
    p.hasWaypoints = c.waypoints;
    EXPECT_EQ(static_cast<int>(NPCBrain::Next(c.from, p)), static_cast<int>(c.to));
  }
}

// Cover is entered here from Attack or Hunt, and needs both a hit and a found spot. Once in
// TakeCover, a row that ends it goes to Attack with the target in sight and to Search without.
TEST(NPCBrainRuleTest, TakeCoverTable) {
  struct Case {
    const char* what;
    S from;
    bool sees, underFire, found, reached, hides;
    // Time since cover was chosen, and time since the spot was reached. In "waiting in cover" they
    // are 3 and 2, so the way there took 1.
    float coverFor, inCoverFor;
    S to;
  };
  // The wait ends at exactly coverTime: inCoverFor 4 leaves, 2 stays. The way has a limit too:
  // without arriving, coverFor 1 keeps going and 4 gives up. The last row is under fire with a
  // spot still found, yet must leave, or steady fire would hold the soldier in cover for good.
  const Case cases[] = {
      {"attacking, hit, a spot found: takes cover", S::Attack, true, true, true, false, true, 0, 0, S::TakeCover},
      {"hunting out of sight, hit: takes cover", S::Hunt, false, true, true, false, true, 0, 0, S::TakeCover},
      {"attacking, hit, no spot: fights on", S::Attack, true, true, false, false, true, 0, 0, S::Attack},
      {"patrol hit by an unseen attacker: alerted, not cover", S::Patrol, false, true, true, false, true, 0, 0,
       S::Alerted},
      {"on the way, target in sight: keeps going", S::TakeCover, true, false, true, false, true, 1, 0,
       S::TakeCover},
      {"the way takes too long: fights again", S::TakeCover, true, false, true, false, true, 4, 0, S::Attack},
      {"waiting in cover", S::TakeCover, true, false, true, true, true, 3, 2, S::TakeCover},
      {"waited long enough, target in sight: attacks", S::TakeCover, true, false, true, true, true, 6, 4,
       S::Attack},
      {"waited long enough, target gone: searches", S::TakeCover, false, false, true, true, true, 6, 4,
       S::Search},
      {"the spot is seen now: attacks", S::TakeCover, true, false, true, true, false, 3, 1, S::Attack},
      {"the spot is lost: searches", S::TakeCover, false, false, false, false, true, 1, 0, S::Search},
      {"hit again the frame it leaves: fights", S::TakeCover, true, true, true, true, true, 6, 4, S::Attack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NPCBrain::Percept p;
    p.seesTarget = c.sees;
    // Whatever is seen is also in range here, so a return to the fight shows as Attack and not as
    // Hunt.
    p.inAttackRange = c.sees;
    p.underFire = c.underFire;
    // A hit counts as damage from an unseen attacker only without sight. That is what sends the
    // patrol row to Alerted; with sight, underFire alone carries the hit.
    p.damaged = c.underFire && !c.sees;
    // Sight was lost only a moment ago, so leaving cover without a target leads to Search instead
    // of giving up the search at once.
    p.lostFor = c.sees ? 0 : 0.1f;
    p.coverFound = c.found;
    p.reachedCover = c.reached;
    p.coverHides = c.hides;
    p.coverFor = c.coverFor;
    p.inCoverFor = c.inCoverFor;
    p.coverTime = 4;
    p.hasWaypoints = true;
    EXPECT_EQ(static_cast<int>(NPCBrain::Next(c.from, p)), static_cast<int>(c.to));
  }
}

// Builds a registry and a player for each test and makes soldiers on request. The registry has to
// exist before the first Step, because brains enter it when they start.
class NPCBrainSightTest : public ::testing::Test {
 protected:
  NPCBrainSightTest() {
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    player = GameObject::Create("Player");
    player->set_tag("Player");
    player->set_layer(8);
    auto* cap = player->AddComponent<CapsuleCollider>();
    cap->height = 1.8f;
    // Half the height of 1.8, so the capsule's lower end sits at the object's position and y 0
    // means standing on the ground.
    cap->center = {0, 0.9f, 0};
  }
  // Yaw 0 looks along +z and 180 along -z. Faction 2 is hostile to the player and 1 is its ally.
  // The faction is set before any Step runs, so the brain never acts with another one.
  NPCBrain* Npc(const glm::vec3& at, float yaw, int faction) {
    GameObject* g = GameObject::Create("Soldier");
    g->transform()->set_position(at);
    g->transform()->set_rotation(Transform::FromEuler({0, yaw, 0}));
    g->set_layer(13);
    auto* cap = g->AddComponent<CapsuleCollider>();
    cap->height = 1.8f;
    cap->center = {0, 0.9f, 0};
    auto* b = g->AddComponent<NPCBrain>();
    b->faction = faction;
    return b;
  }
  // Members are built before the constructor body runs, so the engine exists by the time the body
  // creates objects.
  Engine engine;
  GameObject* player = nullptr;
};

TEST_F(NPCBrainSightTest, SeesThePlayerOnlyInItsConeRangeAndLine) {
  struct Case {
    const char* what;
    glm::vec3 playerAt;
    bool wall;  // a wall halfway along +z
    S state;
    bool behind;
  };
  // Ahead, 10 m is in attack range, 25 m is only seen and 40 m is not seen. The last row stands
  // about 58 degrees off the forward axis (8 across, 5 ahead) and 9.4 m away, which must still be
  // inside the cone.
  const Case cases[] = {
      {"ahead in attack range", {0, 0, 10}, false, S::Attack, false},
      {"ahead beyond attack range", {0, 0, 25}, false, S::Hunt, false},
      {"beyond sight", {0, 0, 40}, false, S::Idle, false},
      {"behind a wall", {0, 0, 10}, true, S::Idle, false},
      {"behind its back", {0, 0, -4}, false, S::Idle, true},
      {"at its side, inside the cone", {8, 0, 5}, false, S::Attack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform()->set_position(c.playerAt);
    GameObject* wall = nullptr;
    if (c.wall) {
      wall = GameObject::Create("Wall");
      // Centred at 1.5 with a height of 3, the wall reaches from the ground to 3 m and blocks the
      // line at eye height too.
      wall->transform()->set_position({0, 1.5f, 5});
      auto* box = wall->AddComponent<BoxCollider>();
      box->size = {6, 3, 0.4f};
      box->set_enabled(false);  // a new size takes effect when the collider is enabled again
      box->set_enabled(true);
    }
    NPCBrain* b = Npc({0, 0, 0}, 0, 2);
    // A brain starts and registers in its first Step; the expectations wait for a second frame.
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(static_cast<int>(b->state), static_cast<int>(c.state));
    EXPECT_EQ(b->playerIsBehind, c.behind);
    if (c.state == S::Attack || c.state == S::Hunt) {
      EXPECT_EQ(b->target.Get(), player);
    }
    // The soldier and the wall are destroyed and a frame is run before the next row, or they would
    // still be seen, or block sight, there.
    Object::Destroy(b->gameObject());
    if (wall) Object::Destroy(wall);
    engine.Step(kFrame);
  }
}

// The reach is the hearing range times the loudness: 25 * 1 lets 20 m through and stops 30 m, 25 *
// 2 = 50 lets 45 m through and stops 55 m. Loudness 0 gives no reach at all, even at 2 m.
TEST_F(NPCBrainSightTest, NoisesAreHeardWithinHearingRangeTimesLoudness) {
  struct Case {
    const char* what;
    float distance, loudness;
    bool heard;
  };
  // Hearing range 25 m; the noise comes from behind its back.
  const Case cases[] = {
      {"a gun at 20 m", 20, 1, true},     {"a gun at 30 m", 30, 1, false}, {"a blast at 45 m", 45, 2, true},
      {"a blast at 55 m", 55, 2, false}, {"a silent weapon at 2 m", 2, 0, false},
  };
  player->transform()->set_position({0, 0, -200});  // out of sight and hearing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NPCBrain* b = Npc({0, 0, 0}, 0, 2);
    // The soldier must have started before the noise is made; the Step after the noise turns it
    // into a state.
    engine.Step(kFrame);
    NPCBrain::HearNoise({0, 1, -c.distance}, c.loudness);
    engine.Step(kFrame);
    EXPECT_EQ(b->state == S::Alerted, c.heard);
    Object::Destroy(b->gameObject());
    engine.Step(kFrame);
  }
}

TEST_F(NPCBrainSightTest, EnemiesAndAlliesEngageAndTheAllyIgnoresThePlayer) {
  // The player is 5 m from the enemy and 6.7 m from the ally, while the two soldiers are 10 m
  // apart. The ally therefore has to skip a nearer player to pick the enemy; distance alone would
  // give the wrong target.
  player->transform()->set_position({3, 0, 6});  // nearer the enemy, off the line between them
  NPCBrain* enemy = Npc({0, 0, 10}, 180, 2);
  NPCBrain* ally = Npc({0, 0, 0}, 0, 1);
  engine.Step(kFrame);
  engine.Step(kFrame);
  // The enemy's nearest hostile is the player; the ally's is the enemy.
  EXPECT_EQ(enemy->target.Get(), player);
  EXPECT_EQ(ally->target.Get(), enemy->gameObject());
  // A target is held as an object and, if it is an NPC, also as its brain. The two have to name
  // the same soldier.
  EXPECT_EQ(ally->targetNPC.Get(), enemy);
  EXPECT_EQ(static_cast<int>(ally->state), static_cast<int>(S::Attack));
  // Now 50 m from the enemy (30 across, 40 along), beyond the 40 m that is already out of sight,
  // so the ally is the only hostile left to see.
  player->transform()->set_position({30, 0, -30});  // the player walks off
  engine.Step(kFrame);
  EXPECT_EQ(enemy->target.Get(), ally->gameObject());
  EXPECT_EQ(enemy->targetNPC.Get(), ally);
  ally->LeaveRegistry();  // the ally dies: the enemy stops seeing a target
  engine.Step(kFrame);
  EXPECT_EQ(static_cast<int>(enemy->state), static_cast<int>(S::Search));
}

// The player stays the nearest hostile throughout, so a plain nearest search would take the enemy
// off its attacker in the very next frame.
TEST_F(NPCBrainSightTest, AnAttackerItTurnedOnComesBeforeNearerHostilesWhileItLivesInSight) {
  player->transform()->set_position({3, 0, 6});  // nearer the enemy than the ally
  NPCBrain* enemy = Npc({0, 0, 10}, 180, 2);
  NPCBrain* ally = Npc({0, 0, 0}, 0, 1);
  engine.Step(kFrame);
  ASSERT_EQ(enemy->target.Get(), player);
  // The damage rules turn it on the ally that shot it.
  enemy->damaged = true;
  // The object, the brain and the eye height change together; a mix of old and new values would
  // describe two different targets.
  enemy->target = ally->gameObject();
  enemy->targetNPC = ally;
  enemy->targetEyeHeight = ally->eyeHeight;
  engine.Step(kFrame);
  EXPECT_EQ(enemy->target.Get(), ally->gameObject());
  EXPECT_EQ(enemy->targetNPC.Get(), ally);
  ally->LeaveRegistry();  // the ally dies: the nearest hostile in sight again
  engine.Step(kFrame);
  EXPECT_EQ(enemy->target.Get(), player);
  // The player carries no NPCBrain, so going back to it must also clear the ally's brain.
  EXPECT_FALSE(enemy->targetNPC);
}

// A box collider, static unless `rolls` (then a dynamic body).
GameObject* Box(const char* name, glm::vec3 at, glm::vec3 size, bool rolls = false) {
  GameObject* g = GameObject::Create(name);
  g->transform()->set_position(at);
  auto* box = g->AddComponent<BoxCollider>();
  box->size = size;
  if (rolls) g->AddComponent<Rigidbody>();
  box->set_enabled(false);  // a new size takes effect when the collider is enabled again
  box->set_enabled(true);
  return g;
}

// Asks FindCover directly, with no state rule or movement involved, and then tests the returned
// spot again with Hides from the same eye.
TEST_F(NPCBrainSightTest, CoverSearchFindsHiddenSpotsOnly) {
  enum Crate { kNone, kBeside, kRolling, kLow, kFarBehind };
  struct Case {
    const char* what;
    Crate crate;
    bool wall, point;  // a wall 10 m ahead (beyond the search); a cover point 5 m ahead
    bool found, atPoint;
  };
  const Case cases[] = {
      {"open ground", kNone, false, false, false, false},
      {"a crate beside it", kBeside, false, false, true, false},
      {"a crate that rolls", kRolling, false, false, false, false},
      {"a crate too low to hide behind", kLow, false, false, false, false},
      {"a crate beyond the search", kFarBehind, false, false, false, false},
      {"a cover point behind a wall", kNone, true, true, true, true},
      {"a cover point in the open", kNone, false, true, false, false},
  };
  // The threat is only a point in space, 15 m ahead at eye height.
  const glm::vec3 threatEye{0, 1.6f, 15};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GameObject*> made;
    // The floor's top is at y 0, the height a found spot must have. It is a collider within reach
    // as well, and the open ground row shows that it must not count as cover.
    made.push_back(Box("Floor", {0, -0.5f, 0}, {60, 1, 60}));
    if (c.crate == kBeside || c.crate == kRolling) made.push_back(Box("Crate", {3, 0.7f, 0}, {1, 1.4f, 1}, c.crate == kRolling));
    if (c.crate == kLow) made.push_back(Box("Crate", {3, 0.3f, 0}, {1, 0.6f, 1}));
    if (c.crate == kFarBehind) made.push_back(Box("Crate", {0, 0.7f, -9}, {1, 1.4f, 1}));
    if (c.wall) made.push_back(Box("Wall", {0, 1.5f, 10}, {10, 3, 0.4f}));
    NPCBrain* b = Npc({0, 0, 0}, 0, 2);
    // The crate at 3 m lies inside this radius, the one at 9 m outside. The wall is outside too,
    // but stands between the threat at z 15 and the cover point at z 5, so the point is hidden.
    b->coverRadius = 6;
    GameObject* point = nullptr;
    if (c.point) {
      point = GameObject::Create("CoverPoint");
      point->transform()->set_position({0, 0, 5});
      b->coverPoints.push_back(point);
      made.push_back(point);
    }
    engine.Step(kFrame);
    // No valid spot lies here, so a search that reports success without writing its result fails
    // the height check.
    glm::vec3 spot{-99.0f};
    EXPECT_EQ(b->FindCover(threatEye, &spot), c.found);
    if (c.found) {
      EXPECT_TRUE(b->Hides(threatEye, spot));
      // Looser than the radius, 6 * 1.5 = 9 m, which leaves room for a spot on the far side of a
      // crate near the edge.
      EXPECT_LE(glm::distance(spot, b->transform()->position()), b->coverRadius * 1.5f);
      EXPECT_NEAR(spot.y, 0.0f, 1e-3f);
      if (c.atPoint) {
        EXPECT_LT(glm::distance(spot, point->transform()->position()), 1e-3f);
      }
    }
    made.push_back(b->gameObject());
    for (GameObject* g : made) Object::Destroy(g);
    engine.Step(kFrame);
  }
}

TEST_F(NPCBrainSightTest, UnderFireItHidesBehindACrateThenFightsAgain) {
  std::vector<NavShape> shapes;
  // Each box is made twice: as a collider, which blocks sight and serves the cover search, and as
  // a shape for the navigation bake. The shape takes half sizes, hence size * 0.5.
  auto box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool ground) {
    Box(name, at, size);
    shapes.push_back(NavShape::Box(at, size * 0.5f, ground));
  };
  box("Floor", {0, -0.5f, 0}, {40, 1, 40}, true);
  box("Crate", {3, 0.7f, 0}, {1.5f, 1.4f, 1.5f}, false);
  engine.Service<NavService>().Bake(shapes);
  player->transform()->set_position({0, 0, 15});
  NPCBrain* b = Npc({0, 0, 0}, 0, 2);
  // Npc() gives no agent, since the other tests need no walking; here the soldier has to run to
  // its spot.
  b->agent = b->gameObject()->AddComponent<NavAgent>();
  b->coverTime = 3;
  engine.Step(kFrame);
  engine.Step(kFrame);
  ASSERT_EQ(static_cast<int>(b->state), static_cast<int>(S::Attack));
  const glm::vec3 eye = player->transform()->position() + glm::vec3(0, b->targetEyeHeight, 0);
  // The soldier must start exposed, or being hidden later would prove nothing about its run.
  ASSERT_FALSE(b->Hides(eye, b->transform()->position()));

  // A recent attackedTime is enough to count as being under fire; no damage has to be dealt.
  b->attackedTime = Time::time();  // shot by the player
  engine.Step(kFrame);
  EXPECT_EQ(static_cast<int>(b->state), static_cast<int>(S::TakeCover));
  // In cover within a few seconds: the player's line to it is blocked.
  bool hidden = false;
  for (int i = 0; i < 60 * 4 && !hidden; ++i) {
    engine.Step(kFrame);
    // Standing still is required as well, otherwise merely passing behind the crate on the way
    // would end the loop.
    hidden = b->Hides(eye, b->transform()->position()) && !b->agent->velocity().x && !b->agent->velocity().z;
  }
  EXPECT_TRUE(hidden) << "behind the crate and standing within 4 s";
  EXPECT_EQ(static_cast<int>(b->state), static_cast<int>(S::TakeCover));
  // It waits out its cover time, then fights again; a hit straight after does not send it back.
  for (int i = 0; i < 60 * 3 + 30 && b->state == S::TakeCover; ++i) engine.Step(kFrame);
  // The wait above runs at most 210 frames, 3.5 s: the cover time of 3 and half a second to spare.
  EXPECT_NE(static_cast<int>(b->state), static_cast<int>(S::TakeCover));
  b->attackedTime = Time::time();
  engine.Step(kFrame);
  EXPECT_NE(static_cast<int>(b->state), static_cast<int>(S::TakeCover));
}

}  // namespace
}  // namespace fw::test
