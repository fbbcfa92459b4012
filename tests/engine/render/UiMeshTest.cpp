/*
 * Measures the geometry that UiMesh produces for text, radial fills and horizontal fills, without
 * drawing it. The checks read the vertex list as plain triangles, three vertices apiece with no
 * index list, and compare areas, centres, extremes and texture coordinates with values worked out
 * from the rectangle. The text test also counts allocations, and it skips itself when no font is
 * installed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiMesh.h"
#include "tests/support/AllocationCounter.h"

namespace fw {
namespace {

const TextureHandle kPicture{1};

// Half the absolute cross product of two edges gives a triangle's area, whichever way it winds.
// Overlapping triangles are counted twice, so an overlap shows up as too large a sum.
float Area(const UiMesh& m) {
  float area = 0.0f;
  const auto& v = m.Vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

// The plain mean of the vertices, not weighted by area, which is enough to tell the side a shape
// lies on. An empty mesh gives 0/0, and the NaN fails the comparisons.
glm::vec2 Centroid(const UiMesh& m) {
  glm::vec2 sum(0.0f);
  for (const UiVertex& v : m.Vertices()) sum += v.position;
  return sum / static_cast<float>(m.Vertices().size());
}

TEST(UiMesh, TextGrowsTheVertexListGeometrically) {
  std::shared_ptr<Font> font = Font::Default();
  if (!font->Valid()) GTEST_SKIP() << "no UI font installed";
  // Eleven characters but ten glyphs, because the space produces none.
  const TextLayout label = TextLayout::Build(*font, "Kills 12/20", 20, TextAnchor::MiddleLeft, ScreenRect{0, 0, 300, 40});
  ASSERT_EQ(label.Glyphs().size(), 10u);
  UiMesh mesh;
  test::AllocationCounter counter;
  for (int i = 0; i < 5000; ++i) mesh.AddText(label, kPicture, {255, 255, 255, 255});
  // Read before the assertion below, so that nothing the assertion does can add to the count.
  const std::uint64_t growths = counter.Count();
  ASSERT_EQ(mesh.Vertices().size(), 5000u * 10u * 6u);
  // Doubling: about log2(300,000) regrowths of the vertex list, not one per label.
  EXPECT_LE(growths, 30u);
  // Cleared and filled again (every frame), it keeps its memory.
  counter.Reset();
  mesh.Clear();
  for (int i = 0; i < 5000; ++i) mesh.AddText(label, kPicture, {255, 255, 255, 255});
  // These vertices come on top of the 300,000 from the labels, so the list needs spare room left
  // from the first pass.
  mesh.AddRadialFill(ScreenRect{0, 0, 40, 40}, 0.4f, RadialOrigin::Top, false, {255, 255, 255, 255});
  EXPECT_EQ(counter.Count(), 0u);
}

TEST(UiMesh, RadialFillCoversItsShareOfTheRect) {
  // The fill follows the angle; at every eighth of a turn (the rectangle's corners and
  // edge midpoints) the covered share equals the amount.
  const ScreenRect rect{100, 100, 200, 100};
  const float amounts[] = {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f};
  for (RadialOrigin origin : {RadialOrigin::Top, RadialOrigin::Right, RadialOrigin::Bottom, RadialOrigin::Left}) {
    for (bool ccw : {false, true}) {
      for (float amount : amounts) {
        SCOPED_TRACE(testing::Message() << "origin " << static_cast<int>(origin) << " ccw " << ccw << " amount " << amount);
        UiMesh m;
        m.AddRadialFill(rect, amount, origin, ccw, {255, 255, 255, 255}, kPicture);
        // From Top, an eighth of a turn is the triangle of centre, edge midpoint and corner: 0.5 *
        // 100 * 50 = 2500, which is 0.125 of 200 * 100.
        EXPECT_NEAR(Area(m), amount * rect.width * rect.height, 1.0f);
        for (const UiVertex& v : m.Vertices()) {
          EXPECT_GE(v.position.x, rect.x - 1e-3f);
          EXPECT_LE(v.position.x, rect.Right() + 1e-3f);
          // Texture coordinates follow the position in the whole rectangle, so a partial fill
          // uncovers the picture instead of squeezing it into the wedge.
          EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.width, 1e-4f);
        }
      }
    }
  }
  float last = 0.0f;
  for (int i = 1; i <= 40; ++i) {
    UiMesh m;
    m.AddRadialFill(rect, i / 40.0f, RadialOrigin::Left, false, {255, 255, 255, 255});
    EXPECT_GT(Area(m), last) << "grows with the amount";
    last = Area(m);
  }
  UiMesh empty;
  empty.AddRadialFill(rect, 0.0f, RadialOrigin::Top, false, {255, 255, 255, 255});
  EXPECT_TRUE(empty.Empty());
}

TEST(UiMesh, RadialFillTurnsTheStatedWay) {
  const ScreenRect rect{0, 0, 100, 100};
  UiMesh cw, ccw;
  cw.AddRadialFill(rect, 0.25f, RadialOrigin::Top, false, {255, 255, 255, 255});
  ccw.AddRadialFill(rect, 0.25f, RadialOrigin::Top, true, {255, 255, 255, 255});
  EXPECT_GT(Centroid(cw).x, 50.0f) << "clockwise from the top sweeps the upper right";
  // Screen y grows downwards, so a value below 50 is the upper half.
  EXPECT_LT(Centroid(cw).y, 50.0f);
  EXPECT_LT(Centroid(ccw).x, 50.0f);
}

TEST(UiMesh, HorizontalFillCutsThePicture) {
  const ScreenRect rect{10, 10, 200, 20};
  UiMesh left, right;
  left.AddHorizontalFill(rect, 0.25f, false, {255, 255, 255, 255});
  right.AddHorizontalFill(rect, 0.25f, true, {255, 255, 255, 255}, kPicture, UvRect{{0, 0}, {0.5f, 1}});
  float maxX = 0, minX = 1e9f, minU = 1;
  for (const UiVertex& v : left.Vertices()) maxX = std::max(maxX, v.position.x);
  for (const UiVertex& v : right.Vertices()) {
    minX = std::min(minX, v.position.x);
    minU = std::min(minU, v.uv.x);
  }
  // The left fill ends at 10 + 0.25 * 200 = 60, and the right one starts at 210 - 50 = 160. That
  // is three quarters across, and with a picture that spans u 0 to 0.5 it gives u = 0.75 * 0.5 =
  // 0.375.
  EXPECT_FLOAT_EQ(maxX, 60.0f);
  EXPECT_FLOAT_EQ(minX, 160.0f);
  EXPECT_FLOAT_EQ(minU, 0.375f);
}

}  // namespace
}  // namespace fw
