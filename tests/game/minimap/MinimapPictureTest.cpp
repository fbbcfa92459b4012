// The HUD's map drawn over the NPC arena on a real GLES device: a round picture of the
// ground seen from above (the corners of its box show the world behind), the player's
// heading at its centre, the soldiers' dots and the allies' icons. Writes
// build/screens/minimap-arena.png.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/PrefabStore.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/MinimapObject.h"
#include "game/player/MinimapSystem.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

class MinimapPictureTest : public GameFixture {};

bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(MinimapPictureTest, RoundMapOverTheArena) {
  LoadScene(BuildIndexOf("scenes/NpcArena.json"));
  GameObject* hud = GameObject::Create("HUD");
  hud->AddComponent<ui::Canvas>()->sortOrder = 10;
  GameObject* map =
      GameObject::Instantiate(engine().Service<PrefabStore>().Get("prefabs/mission/Minimap.json"), hud->transform());
  GameObject* player = GameObject::FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  for (const char* name : {"Ally 1", "Ally 2", "Ally 3"}) {
    auto* ally = Find(name)->AddComponent<MinimapObject>();
    ally->set_enabled(false);
    ally->m_config = {"textures/minimap/Ally", {0.3f, 1, 0.45f, 1}};
    ally->set_enabled(true);
  }
  Seconds(1.0f);
  ASSERT_EQ(map->GetComponent<MinimapSystem>()->m_mapFocus.Get(), player);

  const ScreenRect box = map->GetComponent<ui::RectTransform>()->GetScreenRect();
  const Image shot = RenderImage();
  ASSERT_FALSE(shot.Empty());
  ASSERT_TRUE(RenderPng(std::string(FW_BINARY_DIR) + "/screens/minimap-arena.png"));
  map->SetActive(false);
  const Image bare = RenderImage();
  map->SetActive(true);

  const int cx = static_cast<int>(box.x + box.width / 2), cy = static_cast<int>(box.y + box.height / 2);
  const Color32 centre = shot.At(cx, cy);
  EXPECT_TRUE(Near(centre, Color32(89, 217, 255, 255), 30)) << "the heading arrow, tinted";
  // A corner of the map's box lies outside the round picture: the world shows there.
  const int corner[2] = {static_cast<int>(box.x) + 4, static_cast<int>(box.y) + 4};
  EXPECT_TRUE(Near(shot.At(corner[0], corner[1]), bare.At(corner[0], corner[1]), 2));
  // Inside the disc the map's own picture replaces the world.
  int replaced = 0;
  for (int dx = -60; dx <= 60; dx += 10)
    if (!Near(shot.At(cx + dx, cy + 40), bare.At(cx + dx, cy + 40), 8)) ++replaced;
  EXPECT_GE(replaced, 10);
}

}  // namespace
}  // namespace fw::test
