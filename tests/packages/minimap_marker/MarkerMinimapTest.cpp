// Marker minimap: where markers fall on the map (turned with the centre), which are off
// it, and the marker's own destroy: at once, or after a fade in game time.
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/minimap_marker/MarkerMinimap.h"
#include "packages/minimap_marker/MinimapMarker.h"

namespace fw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MarkerMinimapTest : public ::testing::Test {
 protected:
  MarkerMinimapTest() {
    player = GameObject::Create("Player");
    GameObject* m = GameObject::Create("Minimap");
    m->AddComponent<ui::RectTransform>()->Place({1, 0}, {-20, 20}, {200, 200});
    map = m->AddComponent<MarkerMinimap>();
    map->center = player;
    map->range = 10;  // 100 units from the centre to the edge: 10 units a metre
  }
  MinimapMarker* Marker(const glm::vec3& at) {
    GameObject* g = GameObject::Create("Soldier");
    g->transform()->set_position(at);
    return g->AddComponent<MinimapMarker>();
  }
  Engine engine;
  GameObject* player = nullptr;
  MarkerMinimap* map = nullptr;
};

TEST_F(MarkerMinimapTest, PointsOnTheMap) {
  struct Case {
    const char* what;
    glm::vec3 centre;
    float yaw;  // the centre's heading, degrees
    bool rotate;
    glm::vec3 world;
    glm::vec2 map;
    bool shown;
  };
  const Case cases[] = {
      {"ahead is up", {0, 0, 0}, 0, true, {0, 0, 5}, {0, -50}, true},
      {"right is right", {0, 0, 0}, 0, true, {5, 3, 0}, {50, 0}, true},
      {"behind is down", {0, 0, 0}, 0, true, {0, 0, -10}, {0, 100}, true},
      {"beyond the edge", {0, 0, 0}, 0, true, {0, 0, 10.5f}, {0, -105}, false},
      {"a corner is on the map", {0, 0, 0}, 0, true, {9, 0, 9}, {90, -90}, true},
      {"relative to the centre", {10, 0, 10}, 0, true, {12, 0, 10}, {20, 0}, true},
      {"turned: what it faces is up", {0, 0, 0}, 90, true, {4, 0, 0}, {0, -40}, true},
      {"turned: its right is right", {0, 0, 0}, 90, true, {0, 0, -4}, {40, 0}, true},
      {"not turned: north stays up", {0, 0, 0}, 90, false, {0, 0, 4}, {0, -40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform()->set_position(c.centre);
    player->transform()->set_rotation(Transform::FromEuler({0, c.yaw, 0}));
    map->rotateWithCenter = c.rotate;
    bool shown = !c.shown;
    const glm::vec2 p = map->MapPoint(c.world, &shown);
    EXPECT_LT(glm::distance(p, c.map), 1e-3f) << p.x << ", " << p.y;
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(MarkerMinimapTest, RoundMapShowsOnlyWithinItsRange) {
  struct Case {
    glm::vec3 world;
    bool square, round;
  };
  const Case cases[] = {
      {{9, 0, 9}, true, false},   // a corner of the square
      {{0, 0, -9.5f}, true, true},
      {{6, 0, 7.9f}, true, true},  // just inside the circle
      {{0, 0, 10.5f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.z);
    for (bool round : {false, true}) {
      map->round = round;
      bool shown = false;
      map->MapPoint(c.world, &shown);
      EXPECT_EQ(shown, round ? c.round : c.square);
    }
  }
}

TEST_F(MarkerMinimapTest, DotsFollowMarkersAndHideWhenUnused) {
  MinimapMarker* near = Marker({3, 0, 0});
  near->color = {0.1f, 0.8f, 0.2f, 1};
  Marker({0, 0, 50});  // off the map
  engine.Step(kFrame);
  ASSERT_EQ(map->usedDots(), 2);
  ASSERT_EQ(map->dots().size(), 2u);
  const auto& d0 = map->dots()[0];
  EXPECT_EQ(d0.rect->anchoredPosition, glm::vec2(30, 0));
  EXPECT_EQ(d0.rect->transform()->localScale, glm::vec3(1));
  EXPECT_EQ(d0.image->color, glm::vec4(0.1f, 0.8f, 0.2f, 1));
  EXPECT_EQ(map->dots()[1].rect->transform()->localScale, glm::vec3(0));

  near->transform()->set_position({0, 0, -2});  // the dot follows its object
  engine.Step(kFrame);
  EXPECT_EQ(map->dots()[0].rect->anchoredPosition, glm::vec2(0, 20));

  near->DestroyMarker(true);
  EXPECT_EQ(MinimapMarker::Live().size(), 1u);  // off the map at once
  engine.Step(kFrame);
  EXPECT_EQ(map->usedDots(), 1);
  EXPECT_EQ(map->dots().size(), 2u);  // dots are kept
  EXPECT_EQ(map->dots()[1].rect->transform()->localScale, glm::vec3(0));
}

TEST_F(MarkerMinimapTest, FadingDestroyRunsInGameTime) {
  MinimapMarker* m = Marker({2, 0, 2});
  GameObject* owner = m->gameObject();
  m->fadeTime = 0.5f;
  engine.Step(kFrame);
  m->DestroyMarker(false);
  owner->transform()->set_position({-4, 0, 0});  // the fading dot stays where it was
  for (int i = 0; i < 15; ++i) engine.Step(kFrame);  // a quarter second
  EXPECT_TRUE(m->fading());
  EXPECT_NEAR(m->Alpha(), 0.5f, 0.05f);
  EXPECT_EQ(m->MapPosition(), glm::vec3(2, 0, 2));
  EXPECT_EQ(map->dots()[0].rect->anchoredPosition, glm::vec2(20, -20));
  m->DestroyMarker(false);  // a second call does not restart the fade
  for (int i = 0; i < 17; ++i) engine.Step(kFrame);
  EXPECT_TRUE(MinimapMarker::Live().empty());
  EXPECT_EQ(owner->GetComponent<MinimapMarker>(), nullptr);
  EXPECT_FALSE(owner->IsPendingDestroy());  // the object itself stays
}

}  // namespace
}  // namespace fw::test
