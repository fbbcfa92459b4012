// NavGrid: what the bake makes walkable, paths around walls, and destinations off the
// grid that end on the nearest reachable cell.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/nav/NavGrid.h"

namespace fw::test {
namespace {

// A 20 × 20 m floor, top at y 0.
NavShape Floor() { return NavShape::Box({0, -0.5f, 0}, {10, 0.5f, 10}); }

// Does the segment a-b (floor plan) pass through the box's floor plan (axis-aligned)?
bool Crosses(glm::vec3 a, glm::vec3 b, const NavShape& box) {
  const glm::vec3 lo = box.position - box.halfExtents, hi = box.position + box.halfExtents;
  for (int i = 0; i <= 200; ++i) {
    const glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / 200.0f);
    if (p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z) return true;
  }
  return false;
}

float Length(const std::vector<glm::vec3>& path) {
  float l = 0;
  for (size_t i = 1; i < path.size(); ++i) l += glm::distance(path[i - 1], path[i]);
  return l;
}

TEST(NavGridTest, BakeTable) {
  const glm::quat ramp20 = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0));
  const std::vector<glm::vec3> quad = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  const std::vector<std::uint32_t> quadIndices = {0, 1, 2, 0, 2, 3};
  NavShape meshFloor;
  meshFloor.kind = NavShape::Kind::Mesh;
  meshFloor.vertices = &quad;
  meshFloor.indices = &quadIndices;
  NavShape sphere;
  sphere.kind = NavShape::Kind::Sphere;
  sphere.position = {0, 0.3f, 0};
  sphere.radius = 0.8f;
  sphere.ground = false;
  NavShape lyingCapsule;
  lyingCapsule.kind = NavShape::Kind::Capsule;
  lyingCapsule.position = {0, 0.3f, 0};
  lyingCapsule.radius = 0.3f;
  lyingCapsule.height = 4;
  lyingCapsule.axis = 0;
  lyingCapsule.ground = false;
  struct Case {
    const char* what;
    std::vector<NavShape> shapes;
    glm::vec3 probe;
    bool walkable;
    float height;  // checked when walkable
  };
  const std::vector<Case> cases = {
      {"open floor", {Floor()}, {0, 0, 0}, true, 0},
      {"the floor's rim keeps the agent's radius", {Floor()}, {9.8f, 0, 0}, false, 0},
      // Cell centres lie at odd multiples of 0.25; this wall's faces are at x ±0.5.
      {"on a wall of a ground layer", {Floor(), NavShape::Box({0, 1.5f, 0}, {0.5f, 1.5f, 5})}, {0, 0, 0}, false, 0},
      {"beside that wall, within the radius", {Floor(), NavShape::Box({0, 1.5f, 0}, {0.5f, 1.5f, 5})}, {0.6f, 0, 0}, false, 0},
      {"beside that wall, clear of it", {Floor(), NavShape::Box({0, 1.5f, 0}, {0.5f, 1.5f, 5})}, {1.1f, 0, 0}, true, 0},
      {"a thin obstacle (20 cm) between cell centres",
       {Floor(), NavShape::Box({0.25f, 1, 0}, {0.1f, 1, 5}, false)}, {0.25f, 0, 0}, false, 0},
      {"a crate that is no ground", {Floor(), NavShape::Box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false)}, {0, 0, 0}, false, 0},
      {"a ceiling with room under it", {Floor(), NavShape::Box({0, 3.2f, 0}, {10, 0.2f, 10})}, {0, 0, 0}, true, 0},
      {"a ceiling too low", {Floor(), NavShape::Box({0, 1.4f, 0}, {10, 0.2f, 10}, false)}, {0, 0, 0}, false, 0},
      {"a low slab of ground: its top is the standing place", {Floor(), NavShape::Box({0, 1.4f, 0}, {10, 0.2f, 10})},
       {0, 0, 0}, true, 1.6f},
      {"a platform 0.3 high", {Floor(), NavShape::Box({5, 0.15f, 0}, {5, 0.15f, 10})}, {6, 0, 0}, true, 0.3f},
      // The probe's cell centre is at z 0.25, up the ramp from its middle.
      {"a ramp of 20°", {Floor(), NavShape::Box({0, 0, 0}, {2, 0.2f, 4}, true, ramp20)}, {0.25f, 0, 0.25f}, true,
       0.2f / std::cos(glm::radians(20.0f)) + 0.25f * std::tan(glm::radians(20.0f))},
      {"a sphere resting on the floor", {Floor(), sphere}, {0, 0, 0}, false, 0},
      {"next to the sphere", {Floor(), sphere}, {1.8f, 0, 0}, true, 0},
      {"a lying capsule", {Floor(), lyingCapsule}, {1.5f, 0, 0}, false, 0},
      {"beyond the capsule's end", {Floor(), lyingCapsule}, {3.0f, 0, 0}, true, 0},
      {"a ground mesh", {meshFloor}, {1, 0, 1}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavGrid grid;
    grid.Bake(c.shapes);
    int x, z;
    ASSERT_TRUE(grid.CellAt(c.probe, x, z));
    EXPECT_EQ(grid.Walkable(x, z), c.walkable);
    if (c.walkable) {
      EXPECT_NEAR(grid.Height(x, z), c.height, 0.02f);
    }
  }
}

TEST(NavGridTest, StepsUnderTheStepHeightJoinAndHigherOnesSplit) {
  for (float rise : {0.3f, 0.6f}) {
    SCOPED_TRACE(rise);
    NavGrid grid;
    grid.Bake({Floor(), NavShape::Box({5, rise / 2, 0}, {5, rise / 2, 10})});
    int ax, az, bx, bz;
    grid.CellAt({-4, 0, 0}, ax, az);
    grid.CellAt({4, 0, 0}, bx, bz);
    ASSERT_TRUE(grid.Walkable(ax, az) && grid.Walkable(bx, bz));
    EXPECT_EQ(grid.Region(ax, az) == grid.Region(bx, bz), rise < 0.4f);
    std::vector<glm::vec3> path;
    ASSERT_TRUE(grid.FindPath({-4, 0, 0}, {4, rise, 0}, path));
    if (rise < 0.4f) {
      EXPECT_EQ(path.size(), 2u) << "a straight walk up the step";
      EXPECT_NEAR(path.back().x, 4, 1e-4);
      EXPECT_NEAR(path.back().y, rise, 0.02f);
    } else {
      // The top is out of reach: the walk ends at the foot of the step.
      EXPECT_NEAR(path.back().y, 0, 0.02f);
      EXPECT_LT(path.back().x, 0);
      EXPECT_GT(path.back().x, -1.5f);
    }
  }
}

TEST(NavGridTest, PathGoesAroundAWall) {
  // A wall across the middle from z = -10 to z = 6; the way round is past its end.
  const NavShape wall = NavShape::Box({0, 1.5f, -2}, {0.25f, 1.5f, 8});
  NavGrid grid;
  grid.Bake({Floor(), wall});
  std::vector<glm::vec3> path;
  ASSERT_TRUE(grid.FindPath({-5, 0, 0}, {5, 0, 0}, path));
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.front(), glm::vec3(-5, 0, 0));
  EXPECT_EQ(path.back(), glm::vec3(5, 0, 0));
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_FALSE(Crosses(path[i - 1], path[i], wall)) << "leg " << i;
    EXPECT_TRUE(grid.LineWalkable(path[i - 1], path[i])) << "leg " << i;
  }
  float maxZ = -100;
  for (const glm::vec3& p : path) maxZ = std::max(maxZ, p.z);
  EXPECT_GT(maxZ, 6.4f) << "the path rounds the wall's end with the agent's radius";
  EXPECT_LT(maxZ, 7.5f);
  // Smoothed: corners sit on cell centres, so within a few per cent of the shortest way
  // round at the agent's radius (two legs to the wall's end).
  const float shortest = 2 * std::sqrt(25.0f + 6.4f * 6.4f);
  EXPECT_GT(Length(path), shortest);
  EXPECT_LT(Length(path), shortest * 1.08f);
  EXPECT_LE(path.size(), 5u);
}

TEST(NavGridTest, DestinationsOffTheGridEndOnTheNearestReachableCell) {
  // A closed room of walls in one corner: inside is walkable but out of reach.
  const std::vector<NavShape> shapes = {
      Floor(),
      NavShape::Box({0, 1, 0}, {0.5f, 1, 0.5f}, false),  // a pillar at the centre
      NavShape::Box({6, 1.5f, 4}, {3, 1.5f, 0.25f}),     // room: z 4..8, x 3..9
      NavShape::Box({6, 1.5f, 8}, {3, 1.5f, 0.25f}),
      NavShape::Box({3, 1.5f, 6}, {0.25f, 1.5f, 2}),
      NavShape::Box({9, 1.5f, 6}, {0.25f, 1.5f, 2})};
  NavGrid grid;
  grid.Bake(shapes);
  struct Case {
    const char* what;
    glm::vec3 to;
    glm::vec3 expected;  // where the path should end, within `tolerance`
    float tolerance;
  };
  const std::vector<Case> cases = {
      {"beyond the floor's edge", {50, 0, 0}, {9.4f, 0, 0}, 0.5f},
      {"below the floor, past a corner", {-30, -5, -30}, {-9.4f, 0, -9.4f}, 0.6f},
      {"inside the pillar", {0.1f, 0, 0}, {1.1f, 0, 0}, 0.45f},
      {"inside the closed room", {6, 0, 5}, {6, 0, 3.25f}, 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<glm::vec3> path;
    ASSERT_TRUE(grid.FindPath({-5, 0, -5}, c.to, path));
    EXPECT_LT(glm::distance(path.back(), c.expected), c.tolerance) << path.back().x << ", " << path.back().z;
    int x, z;
    ASSERT_TRUE(grid.CellAt(path.back(), x, z));
    EXPECT_TRUE(grid.Walkable(x, z));
    for (size_t i = 1; i < path.size(); ++i) EXPECT_TRUE(grid.LineWalkable(path[i - 1], path[i])) << "leg " << i;
  }
  // A start inside the pillar walks out to the nearest cell first.
  std::vector<glm::vec3> path;
  ASSERT_TRUE(grid.FindPath({0, 0, 0.1f}, {0, 0, -5}, path));
  EXPECT_GT(glm::distance(path.front(), glm::vec3(0, 0, 0)), 0.9f);
  EXPECT_LT(glm::distance(path.front(), glm::vec3(0, 0, 0)), 1.6f);
}

TEST(NavGridTest, EmptyGridFindsNothing) {
  NavGrid grid;
  grid.Bake({NavShape::Box({0, 0, 0}, {1, 1, 1}, false)});
  EXPECT_TRUE(grid.empty());
  std::vector<glm::vec3> path = {{1, 2, 3}};
  EXPECT_FALSE(grid.FindPath({0, 0, 0}, {1, 0, 1}, path));
  EXPECT_TRUE(path.empty());
}

// A grid's memory is its own size: baked after a larger grid it takes what a fresh
// bake takes, a bake after a smaller one grows to fit, and a cleared grid keeps none.
TEST(NavGridTest, MemoryFollowsTheGridNotTheGridsBakedBefore) {
  const NavShape small = Floor();                                          // 40 × 40 cells
  const NavShape large = NavShape::Box({0, -0.5f, 0}, {40, 0.5f, 40});  // 160 × 160 cells
  auto freshBytes = [](const NavShape& floor) {
    NavGrid g;
    g.Bake({floor});
    return g.MemoryBytes();
  };
  const size_t smallBytes = freshBytes(small), largeBytes = freshBytes(large);
  ASSERT_GT(largeBytes, smallBytes * 8);  // the table below tells them apart
  struct Case {
    const char* what;
    std::vector<NavShape> before;  // floors baked first, in turn
    NavShape last;
    size_t expected;
  };
  const std::vector<Case> cases = {
      {"small after large", {large}, small, smallBytes},
      {"small after large twice", {large, small, large}, small, smallBytes},
      {"large after small", {small}, large, largeBytes},
      {"small again", {small}, small, smallBytes},
  };
  for (const Case& c : cases) {
    NavGrid grid;
    for (const NavShape& floor : c.before) grid.Bake({floor});
    grid.Bake({c.last});
    EXPECT_EQ(grid.MemoryBytes(), c.expected) << c.what;
    std::vector<glm::vec3> path;
    EXPECT_TRUE(grid.FindPath({-5, 0, -5}, {5, 0, 5}, path)) << c.what;
  }
  NavGrid grid;
  grid.Bake({large});
  grid.Clear();
  EXPECT_TRUE(grid.empty());
  EXPECT_EQ(grid.MemoryBytes(), 0u);
}

}  // namespace
}  // namespace fw::test
