// Draws every menu screen offscreen on the real renderer at several screen shapes (4:3,
// 16:9, 20:9, 21:9 and 20:9 with a display cut-out and a system bar), writes one PNG per
// screen and shape to <build>/screens/, and checks from the UI tree that every control
// a player can reach lies inside the screen and its safe area, that no two of them
// overlap, and that every shown label's text fits its rectangle. At 1280 × 720 each picture must also differ from the home screen's.
#include <filesystem>
#include <functional>
#include <map>

#include "engine/prefs/Prefs.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/InfoPanelWidget.h"
#include "game/ui/MapWidget.h"
#include "game/ui/PausePopupWidget.h"
#include "game/ui/PlayerProfileWidget.h"
#include "game/ui/RankingWidget.h"
#include "game/ui/SettingsWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/TopBarWidget.h"
#include "tests/support/GameFixture.h"

namespace {

class MenuScreensPicture : public fw::test::GameFixture {};

// Fraction of pixels that differ noticeably between two pictures of the same size.
double Difference(const fw::Image& a, const fw::Image& b) {
  if (a.width != b.width || a.height != b.height) return 1.0;
  size_t differ = 0;
  for (int y = 0; y < a.height; y += 2)
    for (int x = 0; x < a.width; x += 2) {
      auto p = a.At(x, y), q = b.At(x, y);
      if (std::abs(int(p.r) - int(q.r)) + std::abs(int(p.g) - int(q.g)) + std::abs(int(p.b) - int(q.b)) > 60) ++differ;
    }
  return static_cast<double>(differ) / (static_cast<double>(a.width / 2) * (a.height / 2));
}

bool Inside(const fw::ScreenRect& r, const fw::ScreenRect& area) {
  constexpr float e = 0.5f;  // rounding of the layout
  return r.x >= area.x - e && r.y >= area.y - e && r.Right() <= area.Right() + e && r.Bottom() <= area.Bottom() + e;
}

// The controls a player can reach now: shown, taking the pointer at the centre of what
// of them is visible (so not covered by a screen or pop-up above), with that visible
// part (the rectangle cut by scroll views and masks).
struct Reachable {
  fw::GameObject* object;
  fw::ScreenRect visible;
};

std::vector<Reachable> ReachableControls() {
  fw::ui::UiService& ui = fw::ui::UiService::Get();
  ui.InvalidateTree();
  std::vector<Reachable> out;
  for (const fw::ui::UiNode& n : ui.Tree().Nodes()) {
    auto* control = n.object->GetComponent<fw::ui::Selectable>();
    if (!control || !control->isActiveAndEnabled()) continue;
    const fw::ScreenRect visible = n.clipped ? fw::ui::UiLayout::Intersect(n.rect, n.clip) : n.rect;
    if (visible.width < 1.0f || visible.height < 1.0f) continue;
    const glm::vec2 centre(visible.x + visible.width / 2, visible.y + visible.height / 2);
    const fw::ui::UiNode* hit = ui.Tree().Raycast(centre);
    if (!hit || !(hit->object == n.object || hit->object->transform()->IsChildOf(n.object->transform()))) continue;
    out.push_back({n.object, visible});
  }
  return out;
}

struct Shape {
  int w, h;
  float left, top, right, bottom;  // safe-area insets, pixels
  const char* name;
};

const Shape kShapes[] = {
    {800, 600, 0, 0, 0, 0, "800x600"},
    {1280, 720, 0, 0, 0, 0, "1280x720"},
    {1600, 720, 0, 0, 0, 0, "1600x720"},
    {2400, 1080, 0, 0, 0, 0, "2400x1080"},
    {2520, 1080, 0, 0, 0, 0, "2520x1080"},  // 21:9
    {2400, 1080, 110, 0, 0, 48, "2400x1080-cutout"},  // a camera notch on the left, a gesture bar
};

TEST_F(MenuScreensPicture, EveryScreenFitsEveryShapeAndDrawsAPictureOfItsOwn) {
  fw::Prefs::SetInt("ShowDailyBonus", 1);  // the first-start calendar would cover home
  LoadScene(1);
  Seconds(0.5f);
  auto hideAll = [] {
    if (MapWidget::Instance) MapWidget::Instance->Hide();
    if (ShopWidget::Instance) ShopWidget::Instance->Hide();
    if (TalentsWidget::Instance) TalentsWidget::Instance->Hide();
    if (SettingsWidget::Instance) SettingsWidget::Instance->Hide();
    if (PausePopupWidget::Instance) PausePopupWidget::Instance->Hide();
    if (RankingWidget::Instance) RankingWidget::Instance->Hide();
    if (PlayerProfileWidget::Instance) PlayerProfileWidget::Instance->Hide();
    if (DailyRewardWidget::Instance) DailyRewardWidget::Instance->Hide();
    if (InfoPanelWidget::Instance) InfoPanelWidget::Instance->Hide();
    if (TopBarWidget::Instance) TopBarWidget::Instance->ExitPopup->SetActive(false);
    if (HomeWidget::Instance) HomeWidget::Instance->Show();
    fw::ui::UiService::Get().Focus().SetFocus(nullptr);
  };
  const std::vector<std::pair<std::string, std::function<void()>>> screens = {
      {"home", [] { HomeWidget::Instance->Show(); }},
      {"map", [] { HomeWidget::Instance->CompaignButtonClicked(); }},
      {"shop", [] { ShopWidget::Instance->Show(); }},
      {"talents", [] { HomeWidget::Instance->Talents(); }},
      {"settings", [] { SettingsWidget::Instance->Show(); }},
      {"pause", [] { PausePopupWidget::Instance->Show(); }},
      {"rankings", [] { HomeWidget::Instance->Rankings(); }},
      {"profile", [] { PlayerProfileWidget::Instance->Show(); }},
      {"daily-reward", [] { DailyRewardWidget::Instance->Show(); }},
      {"info-panel", [] { InfoPanelWidget::Instance->Show("Exit the game?", "Yes", [] {}, "No", [] {}); }},
      {"exit", [] { TopBarWidget::Instance->ExitButtonClicked(); }},
      {"home-focus", [] { fw::ui::UiService::Get().Focus().SetFocus(HomeWidget::Instance->CompaignButton->gameObject()); }},
  };
  const auto dir = std::filesystem::path(FW_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    fw::ui::UiService::SetScreenSize(shape.w, shape.h);
    fw::ui::UiService::SetSafeAreaInsets(shape.left, shape.top, shape.right, shape.bottom);
    const fw::ScreenRect screen{0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)};
    const fw::ScreenRect safe = fw::ui::UiService::SafeArea();
    fw::Image home;
    for (const auto& [name, show] : screens) {
      SCOPED_TRACE(name);
      hideAll();
      show();
      Seconds(1.5f);  // rankings fill in after their delay
      const std::vector<Reachable> controls = ReachableControls();
      EXPECT_GE(controls.size(), 1u) << "the screen has something to press";
      for (size_t i = 0; i < controls.size(); ++i) {
        const Reachable& a = controls[i];
        EXPECT_TRUE(Inside(a.visible, screen) && Inside(a.visible, safe))
            << a.object->Path() << " leaves the " << (Inside(a.visible, screen) ? "safe area" : "screen") << ": "
            << a.visible.x << "," << a.visible.y << " " << a.visible.width << "x" << a.visible.height;
        for (size_t j = i + 1; j < controls.size(); ++j) {
          const Reachable& b = controls[j];
          if (b.object->transform()->IsChildOf(a.object->transform())) continue;
          EXPECT_FALSE(fw::ui::UiLayout::Overlaps(a.visible, b.visible))
              << a.object->Path() << " overlaps " << b.object->Path();
        }
      }
      // Every shown label's text fits its rectangle.
      int laidOut = 0;
      for (const fw::ui::UiNode& n : fw::ui::UiService::Get().Tree().Nodes()) {
        auto* label = n.object->GetComponent<fw::ui::Text>();
        if (!label || !label->enabled() || label->text().empty()) continue;
        const fw::TextLayout& layout = label->Layout();
        if (layout.Width() > 0.0f) ++laidOut;
        const float slack = 2.0f;
        EXPECT_TRUE(layout.Width() <= n.rect.width + slack && layout.Height() <= n.rect.height + slack)
            << n.object->Path() << " \"" << label->text() << "\" needs " << layout.Width() << "x" << layout.Height()
            << ", has " << n.rect.width << "x" << n.rect.height;
      }
      EXPECT_GE(laidOut, 3) << "the labels were laid out";
      const std::string file = name + "-" + shape.name + ".png";
      fw::Image picture = RenderImage();
      ASSERT_FALSE(picture.Empty());
      EXPECT_FALSE(picture.IsBlank());
      EXPECT_TRUE(RenderPng((dir / file).string()));
      if (shape.w != 1280) continue;
      if (name == "home") {
        home = picture;
      } else if (name == "home-focus") {
        // The ring: a gold frame just outside the focused button.
        const fw::ScreenRect r = fw::ui::UiLayout::Resolve(HomeWidget::Instance->CompaignButton->gameObject()).rect;
        for (glm::vec2 p : {glm::vec2(r.x - 2, r.y + r.height / 2), glm::vec2(r.x + r.width / 2, r.Bottom() + 2)}) {
          const auto px = picture.At(static_cast<int>(p.x), static_cast<int>(p.y));
          EXPECT_GT(px.r, 220) << "ring at " << p.x << "," << p.y;
          EXPECT_GT(px.g, 180);
          EXPECT_LT(px.b, 120);
        }
      } else {
        EXPECT_GT(Difference(home, picture), 0.05) << "the screen looks like the home screen";
      }
    }
  }
}

}  // namespace
