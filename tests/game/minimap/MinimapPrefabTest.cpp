// The HUD's map prefab: centred on the player when nothing names a focus (its arrow at
// the picture's centre), its icons
// and the NPC dots where the top-down camera's picture shows their objects (so both
// turn with the player), a steady frame with fifty tracked objects allocates nothing.
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/MinimapIcon.h"
#include "game/player/MinimapObject.h"
#include "game/player/MinimapSystem.h"
#include "packages/minimap_marker/MarkerMinimap.h"
#include "packages/minimap_marker/MinimapMarker.h"
#include "tests/support/GameFixture.h"

namespace {

class MinimapPrefabTest : public fw::test::GameFixture {
 protected:
  MinimapPrefabTest() {
    fw::GameObject* hud = fw::GameObject::Create("HUD");
    hud->AddComponent<fw::ui::Canvas>();
    fw::GameObject* prefab = engine().Service<fw::PrefabStore>().Get("prefabs/mission/Minimap.json");
    root = fw::GameObject::Instantiate(prefab, hud->transform());
    map = root->GetComponent<MinimapSystem>();
    player = fw::GameObject::Create("Hero");
    player->set_tag("Player");
    player->transform()->set_position({3, 0, -2});
    player->transform()->set_rotation(fw::Transform::FromEuler({0, 40, 0}));
  }
  MinimapObject* Barrel(const glm::vec3& at) {
    fw::GameObject* g = fw::GameObject::Create("Barrel");
    g->transform()->set_position(at);
    return g->AddComponent<MinimapObject>();
  }
  // Where the map camera's picture shows a world point, in the map's UI units from
  // its centre (y down).
  glm::vec2 OnPicture(const glm::vec3& world) {
    const auto* cam = root->transform()->Find("Map Camera")->GetComponent<fw::Camera>();
    const glm::vec3 vp = cam->WorldToViewportPoint(world);
    // At the reference screen size (headless: 1280 x 720) a UI unit is a pixel.
    const fw::ScreenRect picture = root->transform()->Find("Map")->GetComponent<fw::ui::RectTransform>()->GetScreenRect();
    return {(vp.x - 0.5f) * picture.width, -(vp.y - 0.5f) * picture.height};
  }
  MinimapIcon* IconOf(const MinimapObject* o) { return map->m_objs_iconsDict.at(o).Get(); }

  fw::GameObject* root = nullptr;
  fw::GameObject* player = nullptr;
  MinimapSystem* map = nullptr;
};

TEST_F(MinimapPrefabTest, IconsAndDotsSitWhereThePictureShowsTheirObjects) {
  MinimapObject* barrel = Barrel({8, 0, 20});
  fw::GameObject* soldier = fw::GameObject::Create("Soldier");
  soldier->transform()->set_position({-6, 0, 12});
  soldier->AddComponent<fw::MinimapMarker>();
  Frames(3);
  ASSERT_EQ(map->m_mapFocus.Get(), player);

  // The player's arrow: at the centre, pointing up, where the focus always is.
  EXPECT_LT(glm::length(OnPicture(player->transform()->position())), 0.5f);

  for (float yaw : {40.0f, 130.0f, -75.0f}) {
    SCOPED_TRACE(yaw);
    player->transform()->set_rotation(fw::Transform::FromEuler({0, yaw, 0}));
    Frames(2);
    EXPECT_LT(glm::distance(IconOf(barrel)->rectTransform->anchoredPosition, OnPicture({8, 0, 20})), 0.5f);
    const auto* markers = root->transform()->Find("Markers")->GetComponent<fw::MarkerMinimap>();
    ASSERT_EQ(markers->usedDots(), 1);
    EXPECT_LT(glm::distance(markers->dots()[0].rect->anchoredPosition, OnPicture({-6, 0, 12})), 0.5f);
  }
}

TEST_F(MinimapPrefabTest, SteadyFrameWithFiftyObjectsAllocatesNothing) {
  std::vector<MinimapObject*> tracked;
  for (int i = 0; i < 50; ++i) tracked.push_back(Barrel({(i % 10) * 9.0f - 40, 0, (i / 10) * 12.0f - 24}));
  Frames(3);
  int shown = 0;
  for (const MinimapObject* o : tracked) shown += IconOf(o)->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_GT(shown, 10);
  EXPECT_LT(shown, 50);  // some lie beyond the radius
  ExpectSteadyFramesAllocateNothing(60);
}

}  // namespace
