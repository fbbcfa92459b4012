/*
 * Works out where elements land on screen and compares that with rectangles written by hand.
 * Elements are placed by anchors, offsets and sizes in layout units, which the canvas scale turns
 * into pixels. Several tests check a rectangle twice, once resolved on request and once as the UI
 * pass stored it in its tree, because the two must agree. The screen size and safe area are set
 * through UiService and stay set until changed, and the tree is read after the mesh has been
 * built.
 */
#include <cmath>

#include "engine/ui/UiLayout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiTree.h"
#include "tests/engine/ui/UiFixture.h"

namespace fw::ui::test {
namespace {

// The sides are compared one by one with a small tolerance, as scaled positions such as those at
// 1024 × 768 are not exact. The text says which element and screen failed.
void ExpectRect(const ScreenRect& got, const ScreenRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct Screen {
  int w, h;
  float scale;  // expected pixels per unit with matchWidthOrHeight 0.5
};

// 1024 × 768: width ratio 0.8, height ratio 16/15; their geometric mean.
const Screen kScreens[] = {{1280, 720, 1.0f}, {1920, 1080, 1.5f}, {1024, 768, std::sqrt(0.8f * 16.0f / 15.0f)}};

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsAndScalingAtThreeScreenSizes) {
  // Centred 200 × 100 box.
  GameObject* centred = Element("Centred", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
  // Top-right corner, 20 units in from both edges.
  GameObject* corner = Element("Corner", nullptr, {1, 0}, {-20, 20}, {100, 50});
  // Bottom-left corner, moved up (y down, so negative).
  GameObject* bottom = Element("Bottom", nullptr, {0, 1}, {10, -10}, {60, 40});
  // Stretched with a 20-unit margin.
  GameObject* stretched = Element("Stretched", nullptr, {0, 0}, {0, 0}, {0, 0});
  stretched->GetComponent<RectTransform>()->Stretch(20);
  // Child of the corner box: its right half.
  GameObject* half = Element("Half", corner, {0, 0}, {0, 0}, {0, 0});
  // The size is zero, so the rectangle is exactly the span between the anchors. The corner box
  // runs from W - 120 to W - 20 in units at scale 1, so its right half starts at W - 70.
  auto* hr = half->GetComponent<RectTransform>();
  hr->anchorMin = {0.5f, 0};
  hr->anchorMax = {1, 1};
  hr->pivot = {0.5f, 0.5f};

  for (const Screen& s : kScreens) {
    // The elements are built once and not touched again, so a change of the screen size alone has
    // to move them.
    UiService::SetScreenSize(s.w, s.h);
    const float k = s.scale;
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_NEAR(canvas->scale(), k, 1e-4f) << at;
    // At 1920 × 1080 k is 1.5, so the corner box is expected at x 1920 - 180 = 1740 and y 30, with
    // a size of 150 × 75.
    const struct {
      GameObject* element;
      ScreenRect want;
    } cases[] = {
        {centred, {W / 2 - 100 * k, H / 2 - 50 * k, 200 * k, 100 * k}},
        {corner, {W - 120 * k, 20 * k, 100 * k, 50 * k}},
        {bottom, {10 * k, H - 50 * k, 60 * k, 40 * k}},
        {stretched, {20 * k, 20 * k, W - 40 * k, H - 40 * k}},
        {half, {W - 70 * k, 20 * k, 50 * k, 50 * k}},
    };
    // The nodes read from the tree below are those of the last pass, so it has to run again for
    // the new screen size.
    UiService::BuildMeshNow();
    const UiTree& tree = UiService::Get().Tree();
    for (const auto& c : cases) {
      ExpectRect(RectOf(c.element), c.want, c.element->name() + " at " + at);
      const UiNode* node = tree.Find(c.element);
      // Stops here when the pass left the element out, before the node is used.
      ASSERT_NE(node, nullptr);
      ExpectRect(node->rect, c.want, c.element->name() + " placed by the UI pass at " + at);
    }
  }
}

TEST_F(LayoutTest, MatchWidthOrHeightChoosesTheRatio) {
  // At 0 the width ratio 1024 / 1280 counts alone, at 1 the height ratio 768 / 720. Halfway gives
  // their geometric mean, about 0.9238; a plain average would be 0.9333 and fail the check.
  const struct {
    float match;
    float scale;  // on 1024 × 768
  } cases[] = {{0.0f, 0.8f}, {1.0f, 768.0f / 720.0f}, {0.5f, std::sqrt(0.8f * 768.0f / 720.0f)}};
  for (const auto& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFor({1024, 768}), c.scale, 1e-4f) << "match " << c.match;
    EXPECT_NEAR(canvas->ScaleFor({1280, 720}), 1.0f, 1e-5f) << "the reference size is one pixel per unit";
  }
  // In this mode the screen size has no influence, so the factor comes back unchanged.
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(canvas->ScaleFor({1024, 768}), 2.0f);
}

TEST_F(LayoutTest, ExpandKeepsTheReferenceBoxInsideTheSafeArea) {
  // Expand takes the smaller of the two ratios. At 800 × 600 they are 0.625 and 0.833, so the
  // scale is 0.625 and the height becomes 600 / 0.625 = 960 units, more than the 720 asked for.
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  GameObject* safe = Element("Safe", nullptr, {0, 0}, {0, 0}, {0, 0});
  // Makes the element follow the safe area, so its children are anchored to that instead of the
  // whole screen.
  safe->AddComponent<SafeArea>();
  // A box at the safe area's top-right corner, and one filling the safe area less 10 units.
  GameObject* corner = Element("Corner", safe, {1, 0}, {0, 0}, {100, 50});
  GameObject* inner = Element("Inner", safe, {0, 0}, {0, 0}, {0, 0});
  inner->GetComponent<RectTransform>()->Stretch(10);
  // The last case shows that the scale comes from the safe area: 2280 × 1040 pixels remain, and
  // 1040 / 720 is about 1.444. The full height of 1080 would have given 1.5.
  const struct {
    int w, h;
    glm::vec4 insets;  // left, top, right, bottom pixels
    float scale;
    glm::vec2 units;  // size of the safe area in layout units: never below 1280 × 720
  } cases[] = {
      {1280, 720, {0, 0, 0, 0}, 1.0f, {1280, 720}},
      {800, 600, {0, 0, 0, 0}, 0.625f, {1280, 960}},
      {1600, 720, {0, 0, 0, 0}, 1.0f, {1600, 720}},
      {2400, 1080, {0, 0, 0, 0}, 1.5f, {1600, 720}},
      {2520, 1080, {0, 0, 0, 0}, 1.5f, {1680, 720}},
      {2400, 1080, {120, 0, 0, 40}, 1040.0f / 720.0f, {2280.0f / (1040.0f / 720.0f), 720}},  // a cut-out, a bar
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    UiService::SetScreenSize(c.w, c.h);
    // Set on each round, including the zero insets, as the values of the round before would
    // otherwise remain.
    UiService::SetSafeAreaInsets(c.insets.x, c.insets.y, c.insets.z, c.insets.w);
    EXPECT_NEAR(canvas->scale(), c.scale, 1e-4f) << at;
    const ScreenRect area = UiService::SafeArea();
    ExpectRect(area, {c.insets.x, c.insets.y, c.w - c.insets.x - c.insets.z, c.h - c.insets.y - c.insets.w}, at);
    EXPECT_NEAR(area.width / c.scale, c.units.x, 0.05f) << at;
    EXPECT_NEAR(area.height / c.scale, c.units.y, 0.05f) << at;
    const float k = c.scale;
    UiService::BuildMeshNow();
    const UiTree& tree = UiService::Get().Tree();
    // Built from the area UiService reports, which was itself checked against the insets just
    // above.
    const ScreenRect wantCorner{area.Right() - 100 * k, area.y, 100 * k, 50 * k};
    const ScreenRect wantInner{area.x + 10 * k, area.y + 10 * k, area.width - 20 * k, area.height - 20 * k};
    ExpectRect(RectOf(corner), wantCorner, "corner at " + at);
    ExpectRect(tree.Find(corner)->rect, wantCorner, "corner placed by the UI pass at " + at);
    ExpectRect(RectOf(inner), wantInner, "inner at " + at);
    ExpectRect(tree.Find(inner)->rect, wantInner, "inner placed by the UI pass at " + at);
  }
  UiService::SetSafeAreaInsets(-5, 0, 0, 0);
  EXPECT_EQ(UiService::SafeArea().x, 0.0f) << "negative insets are none";
}

TEST_F(LayoutTest, ScaleResizesRoundThePivotAndZeroHidesTheSubtree) {
  GameObject* panel = Panel("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
  GameObject* inner = Panel("Inner", panel, {0, 0}, {0, 0}, {100, 100});
  // The panel first covers 400 × 200 at (440, 260). Halved round its centre it covers 200 × 100 at
  // (540, 310). The child keeps its own scale, yet it moves and shrinks with its parent.
  panel->transform()->localScale = {0.5f, 0.5f, 1};
  ExpectRect(RectOf(panel), {540, 310, 200, 100}, "half-size panel around its centre");
  ExpectRect(RectOf(inner), {540, 310, 50, 50}, "its child shrinks with it");
  EXPECT_TRUE(inner->GetComponent<RectTransform>()->IsShown());

  UiService::BuildMeshNow();
  // Two images of 6 vertices each.
  EXPECT_EQ(UiService::Mesh().Vertices().size(), 12u);

  // One zero axis is enough to hide the panel and everything below it, though the child's own
  // scale is not zero.
  panel->transform()->localScale = {0, 1, 1};
  EXPECT_FALSE(inner->GetComponent<RectTransform>()->IsShown());
  UiService::BuildMeshNow();
  // The child is left out of the tree altogether, so code that looks up a node has to expect null
  // for hidden elements.
  EXPECT_EQ(UiService::Get().Tree().Find(inner), nullptr);
  EXPECT_TRUE(UiService::Mesh().Empty()) << "a zero scale draws nothing below it";
}

TEST_F(LayoutTest, ObjectsWithoutRectTransformFillTheirParent) {
  GameObject* panel = Element("Panel", nullptr, {0, 0}, {100, 50}, {300, 200});
  // The group has no RectTransform and so takes over the panel's rectangle. The leaf's far corner
  // is then at (400, 250), which puts the leaf at x 400 - 30 = 370 and y 250 - 20 = 230.
  GameObject* group = GameObject::Create("Group", panel->transform());
  GameObject* leaf = Element("Leaf", group, {1, 1}, {0, 0}, {30, 20});
  ExpectRect(UiLayout::Resolve(group).rect, {100, 50, 300, 200}, "plain object");
  ExpectRect(RectOf(leaf), {370, 230, 30, 20}, "bottom-right corner of the panel");
}

}  // namespace
}  // namespace fw::ui::test
