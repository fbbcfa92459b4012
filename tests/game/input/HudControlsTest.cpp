// The mission HUD's on-screen controls reach the player's input record and look: its
// buttons by finger, the move stick, the look area's drags (look input, not the look
// stick: a drag is this frame's movement) and the injection button.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/PrefabStore.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "tests/game/input/InputFixture.h"

namespace fw::test {
namespace {

constexpr const char* kSafe = "MissionHud/Safe/";

class HudControlsTest : public InputFixture {
 protected:
  void SetUp() override {
    Registry();
    BuildPlayer(true);
    player->set_tag("Player");  // the HUD's message buttons act on the tagged player
    GameObject* tmpl = engine().Service<PrefabStore>().Get("prefabs/mission/MissionHud.json");
    ASSERT_NE(tmpl, nullptr);
    GameObject::Instantiate(tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    Frames(2);
  }
  glm::vec2 Centre(const std::string& path) {
    GameObject* g = Find(path);
    if (!g) return {0, 0};
    const ScreenRect r = g->GetComponent<ui::RectTransform>()->GetScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  static void Finger(PlatformEventType type, std::int64_t id, glm::vec2 at) {
    const glm::ivec2 screen = ui::UiService::ScreenSize();
    Input::Feed(Input::MakeFinger(type, id, at, glm::vec2(screen)));
  }
};

TEST_F(HudControlsTest, ButtonsHoldTheirControlsWhileTouched) {
  struct Case {
    const char* button;
    bool InputControl::*held;
  };
  const Case cases[] = {
      {"Fire", &InputControl::fireHold},        {"FireLeft", &InputControl::fireHold},
      {"Zoom", &InputControl::zoomHold},        {"Reload", &InputControl::reloadPress},
      {"Jump", &InputControl::jumpHold},        {"Crouch", &InputControl::crouchHold},
      {"Use", &InputControl::useHold},          {"Grenade", &InputControl::grenadeHold},
      {"Pause", &InputControl::pausePress},
  };
  for (const Case& c : cases) {
    const glm::vec2 at = Centre(std::string(kSafe) + c.button);
    Finger(PlatformEventType::FingerDown, 3, at);
    Frames(1);
    EXPECT_TRUE(input->*c.held) << c.button;
    Finger(PlatformEventType::FingerUp, 3, at);
    Frames(2);
    EXPECT_FALSE(input->*c.held) << c.button << " after lifting";
  }
}

TEST_F(HudControlsTest, MoveStickPushedUpWalksAndSprints) {
  const glm::vec2 at = Centre(std::string(kSafe) + "MoveStick");
  Finger(PlatformEventType::FingerDown, 4, at);
  Frames(1);
  Finger(PlatformEventType::FingerMotion, 4, at + glm::vec2(0, -200));
  Frames(1);
  EXPECT_FLOAT_EQ(input->moveY, 1.0f);
  EXPECT_TRUE(input->sprintHold);
  Finger(PlatformEventType::FingerUp, 4, at + glm::vec2(0, -200));
  Frames(2);
  EXPECT_FLOAT_EQ(input->moveY, 0.0f);
}

TEST_F(HudControlsTest, LookAreaDragTurnsTheViewByTheDragTimesTheSensitivity) {
  // A point of the look area that no button covers.
  GameObject* area = Find(std::string(kSafe) + "LookArea");
  glm::vec2 at{-1, -1};
  const glm::ivec2 screen = ui::UiService::ScreenSize();
  for (float y = 0.2f; y < 0.8f && at.x < 0; y += 0.05f)
    for (float x = 0.55f; x < 0.95f && at.x < 0; x += 0.05f) {
      const glm::vec2 p{x * static_cast<float>(screen.x), y * static_cast<float>(screen.y)};
      if (ui::UiService::Raycast(p) == area) at = p;
    }
  ASSERT_GE(at.x, 0.0f) << "no free point in the look area";
  const float unitsPerPixel = 1280.0f / static_cast<float>(screen.x);
  // Once the drag is under way (past the UI's drag threshold), slow moves turn the
  // view too: nothing of a drag is lost to a dead zone.
  Finger(PlatformEventType::FingerDown, 5, at);
  Frames(1);
  glm::vec2 finger = at + glm::vec2(0, 30);
  Finger(PlatformEventType::FingerMotion, 5, finger);
  Frames(1);
  for (float pixels : {4.0f, 20.0f, -10.0f}) {
    const float before = look->rotationX;
    finger.x += pixels;
    Finger(PlatformEventType::FingerMotion, 5, finger);
    Frames(1);
    // The drag × 0.1 look units per layout unit, × sensitivity 3 in degrees.
    const float lookUnits = pixels * unitsPerPixel * 0.1f;
    EXPECT_NEAR(input->lookX, lookUnits, 0.01f) << pixels;
    EXPECT_NEAR(look->rotationX - before, lookUnits * 3.0f, 0.03f) << pixels;
  }
  Frames(1);
  EXPECT_FLOAT_EQ(input->lookX, 0.0f) << "a finger at rest turns nothing";
  Finger(PlatformEventType::FingerUp, 5, finger);
  Frames(1);
}

TEST_F(HudControlsTest, InjectionButtonRequestsAnInjection) {
  const glm::vec2 at = Centre(std::string(kSafe) + "HealthKit");
  Finger(PlatformEventType::FingerDown, 6, at);
  Frames(1);
  Finger(PlatformEventType::FingerUp, 6, at);
  Frames(1);
  EXPECT_TRUE(input->injectHold);
}

}  // namespace
}  // namespace fw::test
