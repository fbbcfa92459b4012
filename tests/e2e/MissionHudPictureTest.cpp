// Draws the mission HUD of the combat scene offscreen at every screen shape of the menu
// pictures, in each of its states (play, zoomed and hurt, at a weapon gift, kit menu,
// every optional label and pickup button shown), writes build/screens/hud-<state>-<shape>.png,
// and checks what the menus are checked for (tests/support/ScreenLayoutCheck) and that
// every touch target is at least 9 mm on its shorter side. In play every control of the
// HUD must be reachable, and the look area must lie in the safe area.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenLayoutCheck.h"

namespace {

class MissionHudPicture : public fw::test::GameFixture {
 protected:
  // Shows or hides the HUD's element at `path` (from the HUD's root).
  void Show(const std::string& path, bool on) {
    fw::Transform* t = Find("MissionHud")->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->gameObject()->SetActive(on);
  }
};

TEST_F(MissionHudPicture, EveryStateFitsEveryShapeWithFingerSizedControls) {
  LoadScene(BuildIndexOf("scenes/Combat.json"));
  Seconds(2.0f);  // the level-load fade is over
  const std::vector<std::string> optional = {
      "Safe/Hunger/HungerLabel", "Safe/Hunger/HungerLabelShadow", "Safe/Thirst/ThirstLabel",
      "Safe/Thirst/ThirstLabelShadow", "Safe/WaveLabel", "Safe/WaveLabelShadow", "Safe/WarmupLabel",
      "Safe/WarmupLabelShadow", "Safe/PickupWeaponButton", "Safe/PickupHealthButton", "Safe/PickupGrenadeButton",
      "Safe/PickupNotice", "Safe/AutoFireButton/Tick", "Safe/TargetAssistButton/Tick"};
  const std::vector<std::string> panels = {"ScopeOverlay", "PainOverlay", "WeaponGiftPanel", "WeaponGiftPanelBG",
                                           "KitMenu"};
  auto reset = [&] {
    for (const std::string& p : optional) Show(p, false);
    for (const std::string& p : panels) Show(p, false);
  };
  auto show = [&](std::vector<std::string> paths) {
    return [this, paths] {
      for (const std::string& p : paths) Show(p, true);
    };
  };
  const std::vector<std::pair<std::string, std::function<void()>>> states = {
      {"play", [] {}},
      {"zoomed-hurt", show({"ScopeOverlay", "PainOverlay"})},
      {"weapon-gift", show({"WeaponGiftPanel", "WeaponGiftPanelBG"})},
      {"kit-menu", show({"KitMenu"})},
      {"all-labels", [&] {
         for (const std::string& p : optional) Show(p, true);
       }},
  };
  // What a player must be able to reach in play, by object name.
  const std::set<std::string> controls = {
      "Fire", "FireLeft", "Reload", "Crouch", "Zoom", "Jump", "Use", "Grenade", "HealthKit", "Pause",
      "AutoFireButton", "TargetAssistButton", "MoveStick", "AK47", "M9", "MP5", "M4", "Deagle", "SVD"};
  const auto dir = std::filesystem::path(FW_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  for (const fw::test::ScreenShape& shape : fw::test::ScreenShapes()) {
    SCOPED_TRACE(shape.name);
    fw::test::ApplyShape(shape);
    for (const auto& [name, state] : states) {
      SCOPED_TRACE(name);
      reset();
      state();
      Frames(2);
      EXPECT_GE(fw::test::ExpectLayoutFits(shape, {.minTouchMm = 9.0f}), 3) << "the labels were laid out";
      std::set<std::string> reachable;
      for (const auto& c : fw::test::ReachableControls()) reachable.insert(c.object->name());
      if (name == "play" || name == "zoomed-hurt") {
        for (const std::string& c : controls) EXPECT_TRUE(reachable.count(c)) << c << " cannot be reached";
        const auto look = fw::ui::UiLayout::Resolve(Find("MissionHud/Safe/LookArea"));
        EXPECT_TRUE(fw::test::Inside(look.rect, fw::ui::UiService::SafeArea()));
        EXPECT_GT(look.rect.width, shape.w * 0.3f) << "the look area covers the right side";
      } else if (name == "weapon-gift") {
        // The choice is open, and the player can still walk away from it.
        for (const char* c : {"Gift1", "Gift2", "Gift3", "CloseButton", "MoveStick", "Fire"})
          EXPECT_TRUE(reachable.count(c)) << c << " cannot be reached";
      } else if (name == "kit-menu") {
        EXPECT_EQ(reachable, (std::set<std::string>{"ResumeButton", "RestartButton"})) << "the menu is modal";
      }
      fw::Image picture = RenderImage();
      ASSERT_FALSE(picture.Empty());
      EXPECT_FALSE(picture.IsBlank());
      EXPECT_TRUE(RenderPng((dir / ("hud-" + name + "-" + shape.name + ".png")).string()));
    }
  }
}

}  // namespace
