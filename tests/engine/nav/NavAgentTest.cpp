// NavAgent: walking a baked grid to a destination, around a wall, to the nearest cell
// for one off the grid, around another agent; stopping, pausing, warping.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavPatrol.h"
#include "engine/nav/NavService.h"
#include "engine/physics/PhysicsDebugView.h"

namespace fw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Given as centre and half extents: the top lies at y = 0 and spans -10 to 10 in x and z.
NavShape Floor() { return NavShape::Box({0, -0.5f, 0}, {10, 0.5f, 10}); }
// A wall across the middle from z = -10 to z = 6, x ±0.25.
NavShape Wall() { return NavShape::Box({0, 1.5f, -2}, {0.25f, 1.5f, 8}); }

class NavAgentTest : public ::testing::Test {
 protected:
  // Sets the position before adding the component, so the agent starts out at `at`. The pointer
  // does not own it; Object::Destroy on its game object removes it.
  NavAgent* Agent(const glm::vec3& at, float speed = 3.5f) {
    GameObject* g = GameObject::Create("Agent");
    g->transform()->set_position(at);
    auto* a = g->AddComponent<NavAgent>();
    a->speed = speed;
    return a;
  }
  // Runs frames for `seconds`, calling `each` after every frame.
  template <class F>
  void Run(float seconds, F each) {
    // Rounded, not truncated: the float quotient may land just below a whole number and lose a
    // frame. 0.5 s gives 30 steps, and kFrame gives 1.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      engine.Step(kFrame);
      each();
    }
  }
  void Run(float seconds) {
    Run(seconds, [] {});
  }
  // Must stay declared above nav, which is initialised from it.
  Engine engine;
  NavService& nav = engine.Service<NavService>();
};

TEST_F(NavAgentTest, WalksAroundAWallAndStopsAtTheStoppingDistance) {
  nav.Bake({Floor(), Wall()});
  NavAgent* a = Agent({-5, 0, 0});
  a->stoppingDistance = 0.5f;
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  EXPECT_TRUE(a->hasPath());
  float planned = 0;
  for (size_t i = 1; i < a->pathCorners().size(); ++i)
    planned += glm::distance(a->pathCorners()[i - 1], a->pathCorners()[i]);
  // Before the first step the whole path lies ahead, so the remaining distance is the sum of its
  // legs.
  EXPECT_NEAR(a->remainingDistance(), planned, 1e-3f);
  // The straight line is 10. Touching the wall's end at z = 6 would take 2 * sqrt(5² + 6²), about
  // 15.6, and keeping clear of it adds the rest.
  EXPECT_GT(planned, 16.0f) << "the way round the wall";
  float closest = 100;
  float fastest = 0;
  Run(8, [&] {
    const glm::vec3 p = a->transform()->position();
    // Past z = 6 the wall has ended and the agent crosses x = 0, which would spoil the minimum.
    if (p.z < 6) closest = std::min(closest, std::abs(p.x));  // beside the wall
    fastest = std::max(fastest, glm::length(a->velocity()));
  });
  const glm::vec3 end = a->transform()->position();
  EXPECT_NEAR(glm::distance(end, glm::vec3(5, 0, 0)), 0.5f, 0.05f);
  // Arriving does not drop the path: the agent stands still at the stopping distance with its path
  // still set.
  EXPECT_TRUE(a->hasPath());
  EXPECT_LE(a->remainingDistance(), 0.5f + 2e-3f);
  EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
  // 0.25 is half the wall's thickness; the other 0.39 is a bound a little under the agent's radius
  // of 0.5.
  EXPECT_GT(closest, 0.25f + 0.39f) << "kept its radius from the wall's faces";
  EXPECT_NEAR(fastest, 3.5f, 1e-3f);
  // Yaw 0 faces +z, 90 faces +x: it faces along its last leg, towards the destination.
  EXPECT_NEAR(a->transform()->eulerAngles().y, glm::degrees(std::atan2(5 - end.x, 0 - end.z)), 2)
      << "faces the way it walked";
}

TEST_F(NavAgentTest, TurnsNoFasterThanItsAngularSpeed) {
  nav.Bake({Floor()});
  NavAgent* a = Agent({0, 0, 0});
  a->angularSpeed = 90;
  a->SetDestination({-6, 0, 0});  // behind its left shoulder: a quarter turn to yaw -90
  Run(0.5f);
  // Left turns read back from 360 downwards: 90 degrees a second for 0.5 s gives 315, and the full
  // second gives 270.
  EXPECT_NEAR(a->transform()->eulerAngles().y, 360 - 45, 1.0f) << "45 degrees in half a second";
  Run(0.5f);
  EXPECT_NEAR(a->transform()->eulerAngles().y, 360 - 90, 1.0f);
}

TEST_F(NavAgentTest, DestinationOffTheGridEndsOnTheNearestCell) {
  nav.Bake({Floor()});
  NavAgent* a = Agent({0, 0, 0});
  ASSERT_TRUE(a->SetDestination({40, 3, 0}));
  Run(6);
  const glm::vec3 p = a->transform()->position();
  // The floor ends at x = 10, so the agent must halt 0.45 to 1.05 short of the edge. It also stays
  // at floor height, although the destination was at y = 3.
  EXPECT_NEAR(p.x, 9.25f, 0.3f);
  EXPECT_NEAR(p.z, 0, 0.3f);
  EXPECT_NEAR(p.y, 0, 1e-4f);
}

TEST_F(NavAgentTest, StoppedPausedOrDisabledAgentsStandStill) {
  nav.Bake({Floor()});
  struct Case {
    const char* what;
    // Plain function pointers, so the lambdas must capture nothing. Each hold needs a release that
    // undoes it, because the cases share one engine and one time scale.
    void (*hold)(NavAgent&);
    void (*release)(NavAgent&);
  };
  const Case cases[] = {
      {"isStopped", [](NavAgent& a) { a.set_isStopped(true); }, [](NavAgent& a) { a.set_isStopped(false); }},
      {"time scale 0", [](NavAgent&) { Time::set_timeScale(0); }, [](NavAgent&) { Time::set_timeScale(1); }},
      {"disabled", [](NavAgent& a) { a.set_enabled(false); }, [](NavAgent& a) { a.set_enabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavAgent* a = Agent({-5, 0, 0});
    a->SetDestination({5, 0, 0});
    Run(0.5f);
    const glm::vec3 held = a->transform()->position();
    // Proves that the agent was walking before the hold; one that never moved would pass the
    // standstill check as well.
    EXPECT_GT(held.x, -4.5f);
    c.hold(*a);
    Run(1);
    // Compared exactly, so not even a slight drift is allowed. The path must survive the hold,
    // since no new destination is set after the release.
    EXPECT_EQ(a->transform()->position(), held);
    EXPECT_TRUE(a->hasPath());
    c.release(*a);
    Run(4);
    EXPECT_NEAR(a->transform()->position().x, 5, 0.05f);
    // Otherwise this agent would stand on the destination of the next case's agent.
    Object::Destroy(a->gameObject());
  }
}

TEST_F(NavAgentTest, TwoAgentsPassEachOtherWithoutTouching) {
  nav.Bake({Floor()});
  // The small offsets in z keep the two from meeting exactly head-on.
  NavAgent* a = Agent({-5, 0, 0.05f});
  NavAgent* b = Agent({5, 0, -0.05f});
  a->SetDestination({5, 0, 0});
  b->SetDestination({-5, 0, 0});
  float closest = 100;
  Run(8, [&] { closest = std::min(closest, glm::distance(a->transform()->position(), b->transform()->position())); });
  // Touching circles would be 1.0 apart, so up to 0.2 of overlap is tolerated.
  EXPECT_GT(closest, 0.8f) << "their radii (0.5 each) barely overlap, if at all";
  EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(5, 0, 0)), 0.1f);
  EXPECT_LT(glm::distance(b->transform()->position(), glm::vec3(-5, 0, 0)), 0.1f);
}

TEST_F(NavAgentTest, DestinationBeforeTheBakeIsPlannedAfterIt) {
  NavAgent* a = Agent({-5, 0, 0});
  // True without a grid: the destination is accepted and kept pending, which does not mean that a
  // path was found.
  EXPECT_TRUE(a->SetDestination({5, 0, 0}));
  EXPECT_TRUE(a->pathPending());
  EXPECT_FALSE(a->hasPath());
  Run(1);
  EXPECT_EQ(a->transform()->position(), glm::vec3(-5, 0, 0)) << "no grid, no walking";
  nav.Bake({Floor(), Wall()});
  // A single step is enough to plan the waiting destination, with no second call to
  // SetDestination.
  Run(kFrame);
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  Run(8);
  EXPECT_LT(glm::distance(a->transform()->position(), glm::vec3(5, 0, 0)), 0.05f);
}

TEST_F(NavAgentTest, WarpPlacesOnTheGridAndDropsThePath) {
  nav.Bake({Floor(), Wall()});
  NavAgent* a = Agent({-5, 0, 0});
  a->SetDestination({5, 0, 0});
  EXPECT_TRUE(a->Warp({0, 5, 0}));  // into the wall, from above
  EXPECT_FALSE(a->hasPath());
  const glm::vec3 p = a->transform()->position();
  EXPECT_NEAR(p.y, 0, 1e-4f);
  // The wall's face is at 0.25, so the agent must land clear of it but still close by. Either side
  // will do, hence the absolute value.
  EXPECT_GT(std::abs(p.x), 0.6f);
  EXPECT_LT(std::abs(p.x), 1.3f);
  LogCapture log;
  // Refused with an error in the log, unlike a finite point off the grid, which is moved to the
  // nearest cell.
  EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "finite"));
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

TEST(NavPatrolTest, WalksItsPointsInTurnWaitingAtEach) {
  Engine engine;
  engine.Service<NavService>().Bake({Floor(), Wall()});
  GameObject* g = GameObject::Create("Guard");
  g->transform()->set_position({-5, 0, 0});
  g->AddComponent<NavAgent>();
  auto* patrol = g->AddComponent<NavPatrol>();
  patrol->points = {{-5, 0, 0}, {5, 0, 0}};
  patrol->wait = 1;
  std::vector<int> targets;
  for (int i = 0; i < 60 * 24; ++i) {
    engine.Step(kFrame);
    // Adds an entry only when the target changes, so the list holds the order of the legs, not one
    // value per frame.
    if (targets.empty() || targets.back() != patrol->target()) targets.push_back(patrol->target());
  }
  // At the first point it waits 1 s, crosses round the wall (~17.5 m at 3.5 m/s, 5 s),
  // waits, and comes back: 0 → 1 → 0 → 1 … within 24 s.
  EXPECT_GE(targets.size(), 4u);
  // Even entries must be point 0 and odd ones point 1, starting with the point the guard already
  // stands on.
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i], static_cast<int>(i % 2));
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// The physics debug view draws each agent's way on: feet to next corner, then the legs.
TEST(NavDebugPathsTest, PathsShowInThePhysicsDebugView) {
  // Paths must reach the view whichever of the two is created first.
  for (bool viewFirst : {true, false}) {
    SCOPED_TRACE(viewFirst ? "view made before the navigation" : "view made after it");
    Engine engine;
    if (viewFirst) PhysicsDebugView::Get().set_enabled(true);
    NavService& nav = engine.Service<NavService>();
    nav.Bake({Floor(), Wall()});
    if (!viewFirst) PhysicsDebugView::Get().set_enabled(true);
    GameObject* g = GameObject::Create("Agent");
    g->transform()->set_position({-5, 0, 0});
    NavAgent* a = g->AddComponent<NavAgent>();
    a->SetDestination({5, 0, 0});
    engine.Step(kFrame);
    std::vector<glm::vec3> segments;
    nav.AppendPathSegments(segments);
    // The first leg runs from the agent to its next corner, and each later corner adds one: 4
    // corners with corner 1 next make 3 legs.
    const size_t legs = a->pathCorners().size() - static_cast<size_t>(a->nextCorner());
    // Two end points for each leg, so 3 legs give 6 entries.
    ASSERT_EQ(segments.size(), 2 * legs);
    EXPECT_NEAR(segments.front().x, g->transform()->position().x, 1e-5f);
    EXPECT_NEAR(segments.back().x, 5, 1e-5f);
    std::vector<DebugLine> lines;
    PhysicsDebugView::Get().AppendDebugLines(lines);
    EXPECT_EQ(lines.size(), legs) << "no colliders here: the lines are the path";
  }
}

}  // namespace
}  // namespace fw::test
