// The stand-ins' rewarded video: Skip and Close never share a place, so a late tap on
// Skip cannot land on Close, and only Close after the end counts as watched.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "packages/admob_ads/AdVideoOverlay.h"

namespace fw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void TapAt(Engine& engine, glm::vec2 p) {
  Input::Feed(Input::MakeMouseButton(kMouseLeft, true, p));
  engine.Step(kFrame);
  Input::Feed(Input::MakeMouseButton(kMouseLeft, false, p));
  engine.Step(kFrame);
}

glm::vec2 Centre(GameObject* g) {
  const ScreenRect r = ui::UiLayout::Resolve(g).rect;
  return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(AdVideoOverlayTest, SkipAndCloseAreApartOnEveryShapeAndALateSkipTapPaysNothing) {
  const glm::ivec2 shapes[] = {{800, 600}, {1280, 720}, {1600, 720}, {2400, 1080}};
  for (const glm::ivec2 shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
    Engine engine;
    ui::UiService::SetScreenSize(shape.x, shape.y);
    AdVideoOverlay* video = AdVideoOverlay::Create("Video", "Rewarded video", 2.0f);
    std::optional<bool> closed;
    video->onClosed = [&closed](bool completed) { closed = completed; };
    GameObject* page = video->gameObject()->transform()->GetChild(0)->gameObject();
    GameObject* skip = page->transform()->Find("Skip")->gameObject();
    GameObject* close = page->transform()->Find("Close")->gameObject();
    close->SetActive(true);  // measure both where they would be
    const ScreenRect skipRect = ui::UiLayout::Resolve(skip).rect, closeRect = ui::UiLayout::Resolve(close).rect;
    close->SetActive(false);
    EXPECT_FALSE(ui::UiLayout::Overlaps(skipRect, closeRect)) << "Skip and Close share a place";
    const glm::vec2 skipAt = Centre(skip);

    for (int i = 0; i < 2.0f / kFrame + 2; ++i) engine.Step(kFrame);
    ASSERT_TRUE(video->completed());
    TapAt(engine, skipAt);  // meant for Skip, a moment too late
    EXPECT_FALSE(closed.has_value()) << "the tap found neither Skip nor Close";
    TapAt(engine, Centre(close));
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(*closed) << "Close after the end is a watched video";
  }
}

}  // namespace
}  // namespace fw
