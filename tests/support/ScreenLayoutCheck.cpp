/*
 * Measures the screen now shown against a shape. ApplyShape hands the shape to the UI service,
 * ReachableControls walks the service's tree for controls that take the pointer, and
 * ExpectLayoutFits tests those and then the tree's labels. The shape passed must be the one
 * applied, because the screen rectangle comes from the argument but the safe area from the
 * service. Failures are non-fatal expectations, so one call reports every misfit it meets.
 */
#include "tests/support/ScreenLayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "packages/touch_controls/TouchStick.h"

namespace fw::test {

const std::vector<ScreenShape>& ScreenShapes() {
  static const std::vector<ScreenShape> shapes = {
      {800, 600, 0, 0, 0, 0, "800x600", 120.0f},
      {1280, 720, 0, 0, 0, 0, "1280x720", 64.0f},
      {1600, 720, 0, 0, 0, 0, "1600x720", 64.0f},
      {2400, 1080, 0, 0, 0, 0, "2400x1080", 64.0f},
      {2520, 1080, 0, 0, 0, 0, "2520x1080", 64.0f},             // 21:9
      {2400, 1080, 110, 0, 0, 48, "2400x1080-cutout", 64.0f},  // a camera notch on the left, a gesture bar
  };
  return shapes;
}

void ApplyShape(const ScreenShape& shape) {
  ui::UiService::SetScreenSize(shape.w, shape.h);
  ui::UiService::SetSafeAreaInsets(shape.left, shape.top, shape.right, shape.bottom);
}

// With the half-pixel allowance, a right edge at 1280.4 passes on a 1280-wide area and one at
// 1280.6 does not.
bool Inside(const ScreenRect& r, const ScreenRect& area) {
  constexpr float e = 0.5f;  // rounding of the layout
  return r.x >= area.x - e && r.y >= area.y - e && r.Right() <= area.Right() + e && r.Bottom() <= area.Bottom() + e;
}

std::vector<ReachableControl> ReachableControls() {
  ui::UiService& service = ui::UiService::Get();
  service.InvalidateTree();
  std::vector<ReachableControl> out;
  for (const ui::UiNode& n : service.Tree().Nodes()) {
    const Behaviour* control = n.object->GetComponent<ui::Selectable>();
    if (!control) control = n.object->GetComponent<TouchStick>();
    if (!control || !control->isActiveAndEnabled()) continue;
    // A 200-pixel-wide control of which a scroll view shows 150 counts as 150 wide; one scrolled
    // out entirely drops below a pixel and is skipped.
    const ScreenRect visible = n.clipped ? ui::UiLayout::Intersect(n.rect, n.clip) : n.rect;
    if (visible.width < 1.0f || visible.height < 1.0f) continue;
    const glm::vec2 centre(visible.x + visible.width / 2, visible.y + visible.height / 2);
    const ui::UiNode* hit = service.Tree().Raycast(centre);
    // The ray may land on a child, such as the label of a button, and the control still counts. A
    // hit on any other object means it is covered at that point.
    if (!hit || !(hit->object == n.object || hit->object->transform()->IsChildOf(n.object->transform()))) continue;
    out.push_back({n.object, visible});
  }
  return out;
}

int ExpectLayoutFits(const ScreenShape& shape, const LayoutCheck& check) {
  const ScreenRect screen{0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)};
  const ScreenRect safe = ui::UiService::SafeArea();
  const std::vector<ReachableControl> controls = ReachableControls();
  // For 9 mm this gives 101.25 pixels at 1280x720 (720 / 64 = 11.25 per mm) but 45 at 800x600 (600
  // / 120 = 5).
  const float minPixels = check.minTouchMm * shape.PixelsPerMm();
  for (size_t i = 0; i < controls.size(); ++i) {
    const ReachableControl& a = controls[i];
    EXPECT_TRUE(Inside(a.visible, screen) && Inside(a.visible, safe))
        << a.object->Path() << " leaves the " << (Inside(a.visible, screen) ? "safe area" : "screen") << ": "
        << a.visible.x << "," << a.visible.y << " " << a.visible.width << "x" << a.visible.height;
    if (minPixels > 0.0f) {
      EXPECT_GE(std::min(a.visible.width, a.visible.height), minPixels)
          << a.object->Path() << " is " << a.visible.width / shape.PixelsPerMm() << " x "
          << a.visible.height / shape.PixelsPerMm() << " mm, under " << check.minTouchMm << " mm";
    }
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const ReachableControl& b = controls[j];
      // A control nested in another overlaps it by design. Only the later entry is tested as the
      // child, so this relies on the tree listing parents before their children.
      if (b.object->transform()->IsChildOf(a.object->transform())) continue;
      EXPECT_FALSE(ui::UiLayout::Overlaps(a.visible, b.visible)) << a.object->Path() << " overlaps " << b.object->Path();
    }
  }
  int laidOut = 0;
  // Labels are taken from the whole tree, covered ones included, and held against their unclipped
  // rectangle, so one that is partly scrolled away does not fail for it.
  for (const ui::UiNode& n : ui::UiService::Get().Tree().Nodes()) {
    auto* label = n.object->GetComponent<ui::Text>();
    if (!label || !label->enabled() || label->text().empty()) continue;
    const TextLayout& layout = label->Layout();
    if (layout.Width() > 0.0f) ++laidOut;
    const float slack = 2.0f;
    EXPECT_TRUE(layout.Width() <= n.rect.width + slack && layout.Height() <= n.rect.height + slack)
        << n.object->Path() << " \"" << label->text() << "\" needs " << layout.Width() << "x" << layout.Height()
        << ", has " << n.rect.width << "x" << n.rect.height;
  }
  return laidOut;
}

}  // namespace fw::test
