#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "packages/touch_controls/TouchButton.h"
#include "packages/touch_controls/TouchControls.h"
#include "packages/touch_controls/TouchLookArea.h"
#include "packages/touch_controls/TouchStick.h"

namespace fw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 1280 × 720 screen (one layout unit per pixel) with the usual layout: a move stick
// bottom-left, a look area over the right half, and a fire button drawn on top of it.
// Fingers go in as platform events, as on a phone.
class TouchComponentsTest : public ::testing::Test {
 protected:
  TouchComponentsTest() {
    Log::SetTerminal(false);
    previousRoot_ = Assets::Root();
    Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
    engine_ = std::make_unique<Engine>();
    TouchControls::Instance();
    ui::UiService::SetScreenSize(1280, 720);
    ui::UiService::SetDragThreshold(10);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    stick = Element("Stick", canvas, {0, 1}, {0, 0}, {400, 400})->AddComponent<TouchStick>();
    stick->radius = 80;
    look = Element("Look", canvas, {1, 0.5f}, {0, 0}, {640, 720})->AddComponent<TouchLookArea>();
    look->dragScale = 0.1f;
    fire = Element("Fire", canvas, {1, 1}, {-100, -100}, {120, 120})->AddComponent<TouchButton>();
    fire->buttonName = "Fire";
  }
  ~TouchComponentsTest() override {
    engine_.reset();
    Assets::SetRoot(previousRoot_);
    Log::SetTerminal(true);
  }

  static GameObject* Element(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                             glm::vec2 size) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->AddComponent<ui::RectTransform>()->Place(anchor, position, size);
    g->AddComponent<ui::Image>();
    return g;
  }
  static glm::vec2 Centre(Component* c) {
    const ScreenRect r = c->GetComponent<ui::RectTransform>()->GetScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  static void Finger(PlatformEventType type, std::int64_t id, glm::vec2 at) {
    Input::Feed(Input::MakeFinger(type, id, at, {1280, 720}));
  }
  void Frame() { engine_->Step(kFrame); }

  std::string previousRoot_;
  std::unique_ptr<Engine> engine_;
  TouchStick* stick = nullptr;
  TouchLookArea* look = nullptr;
  TouchButton* fire = nullptr;
};

TEST_F(TouchComponentsTest, StickDeflectionFromWhereTheThumbLanded) {
  const glm::vec2 p = Centre(stick);
  struct Step {
    PlatformEventType type;
    glm::vec2 offset;  // from where the thumb went down, pixels, y down
    float x, y;
  };
  const Step steps[] = {
      {PlatformEventType::FingerDown, {0, 0}, 0, 0},
      {PlatformEventType::FingerMotion, {40, 0}, 0.5f, 0},
      {PlatformEventType::FingerMotion, {-20, -20}, -0.25f, 0.25f},
      {PlatformEventType::FingerMotion, {0, -300}, 0, 1},  // beyond the radius: length 1
      {PlatformEventType::FingerMotion, {240, 320}, 0.6f, -0.8f},
      {PlatformEventType::FingerUp, {240, 320}, 0, 0},
  };
  for (const Step& s : steps) {
    Finger(s.type, 7, p + s.offset);
    Frame();
    EXPECT_NEAR(TouchControls::GetAxisRaw("Joystick Move X"), s.x, 1e-5f) << s.offset.x << "," << s.offset.y;
    EXPECT_NEAR(TouchControls::GetAxisRaw("Joystick Move Y"), s.y, 1e-5f) << s.offset.x << "," << s.offset.y;
  }
}

TEST_F(TouchComponentsTest, StickAndLookAreaTakeOneFingerEach) {
  const glm::vec2 s = Centre(stick), l = Centre(look) - glm::vec2(100, 0);
  Finger(PlatformEventType::FingerDown, 1, s);
  Finger(PlatformEventType::FingerDown, 2, l);
  Frame();
  Finger(PlatformEventType::FingerMotion, 1, s + glm::vec2(0, -40));
  Finger(PlatformEventType::FingerMotion, 2, l + glm::vec2(30, -20));
  Frame();
  EXPECT_NEAR(TouchControls::GetAxisRaw("Joystick Move Y"), 0.5f, 1e-5f);
  EXPECT_NEAR(TouchControls::GetAxisRaw("Mouse X"), 3.0f, 1e-5f);   // 30 units × 0.1
  EXPECT_NEAR(TouchControls::GetAxisRaw("Mouse Y"), 2.0f, 1e-5f);   // upwards is +
  // A third finger landing on the stick does not take it over.
  Finger(PlatformEventType::FingerDown, 3, s + glm::vec2(60, 0));
  Finger(PlatformEventType::FingerMotion, 3, s + glm::vec2(80, 0));
  Frame();
  EXPECT_NEAR(TouchControls::GetAxisRaw("Joystick Move X"), 0.0f, 1e-5f);
  EXPECT_NEAR(TouchControls::GetAxisRaw("Joystick Move Y"), 0.5f, 1e-5f);
  // Look input is the movement of each frame: none when the finger rests.
  EXPECT_EQ(TouchControls::GetAxisRaw("Mouse X"), 0.0f);
  Finger(PlatformEventType::FingerMotion, 2, l + glm::vec2(20, -20));
  Frame();
  EXPECT_NEAR(TouchControls::GetAxisRaw("Mouse X"), -1.0f, 1e-5f);
  EXPECT_NEAR(TouchControls::GetAxisRaw("Mouse Y"), 0.0f, 1e-5f);
}

TEST_F(TouchComponentsTest, LookAreaTurnsFromTheFirstPixel) {
  // A slow correction well inside the UI's 10-pixel drag threshold: every frame's
  // movement arrives in that frame.
  const glm::vec2 l = Centre(look);
  const glm::vec2 moves[] = {{1, 0}, {1, 0}, {0, -2}, {-1, 1}, {0, 0}, {3, 0}};
  glm::vec2 at = l;
  Finger(PlatformEventType::FingerDown, 6, at);
  Frame();
  for (const glm::vec2 m : moves) {
    at += m;
    Finger(PlatformEventType::FingerMotion, 6, at);
    Frame();
    EXPECT_NEAR(TouchControls::GetAxisRaw("Mouse X"), m.x * 0.1f, 1e-5f) << at.x - l.x << "," << at.y - l.y;
    EXPECT_NEAR(TouchControls::GetAxisRaw("Mouse Y"), -m.y * 0.1f, 1e-5f) << at.x - l.x << "," << at.y - l.y;
  }
  Finger(PlatformEventType::FingerUp, 6, at);
  Frame();
  EXPECT_FALSE(look->tracking());
}

TEST_F(TouchComponentsTest, ButtonHoldsItsNameWhileTheFingerIsDown) {
  const glm::vec2 f = Centre(fire);
  Finger(PlatformEventType::FingerDown, 4, f);
  Frame();
  EXPECT_TRUE(TouchControls::GetButtonDown("Fire"));
  EXPECT_TRUE(fire->held());
  EXPECT_FALSE(look->tracking()) << "the button lies on top of the look area";
  Finger(PlatformEventType::FingerMotion, 4, f + glm::vec2(-200, 0));  // slides off, still held
  Frame();
  EXPECT_TRUE(TouchControls::GetButton("Fire"));
  EXPECT_FALSE(TouchControls::GetButtonDown("Fire"));
  Finger(PlatformEventType::FingerUp, 4, f + glm::vec2(-200, 0));
  Frame();
  EXPECT_FALSE(TouchControls::GetButton("Fire"));
  EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
}

TEST_F(TouchComponentsTest, DisablingAHeldButtonReleasesIt) {
  Finger(PlatformEventType::FingerDown, 5, Centre(fire));
  Frame();
  ASSERT_TRUE(TouchControls::GetButton("Fire"));
  fire->set_enabled(false);
  Frame();
  EXPECT_FALSE(TouchControls::GetButton("Fire"));
  EXPECT_TRUE(TouchControls::GetButtonUp("Fire"));
  fire->set_enabled(true);
  Frame();
  EXPECT_FALSE(TouchControls::GetButton("Fire")) << "the old finger does not press it again";
}

TEST_F(TouchComponentsTest, MouseClickOnTheUiIsNotAlsoAShot) {
  // "Fire" is bound to the left mouse button; a press the UI takes is the UI's alone.
  struct Case {
    const char* what;
    glm::vec2 at;
    bool locked;     // the window held the pointer locked
    bool fires;      // "Fire" held while the button is down
    bool looks;      // the look area follows the mouse
  };
  const Case cases[] = {
      {"the look area", Centre(look) - glm::vec2(100, 0), false, false, true},
      {"the move stick", Centre(stick), false, false, false},
      {"empty screen", {300, 100}, false, true, false},
      {"the HUD's own fire button", Centre(fire), false, true, false},
      {"the look area, pointer locked", Centre(look) - glm::vec2(100, 0), true, true, false},
  };
  for (const Case& c : cases) {
    PlatformEvent down = Input::MakeMouseButton(kMouseLeft, true, c.at);
    down.pointerLocked = c.locked;
    Input::Feed(down);
    Frame();
    EXPECT_EQ(TouchControls::GetButton("Fire"), c.fires) << c.what;
    EXPECT_EQ(TouchControls::GetButtonDown("Fire"), c.fires) << c.what;
    EXPECT_EQ(look->tracking(), c.looks) << c.what;
    // Held on and moved off the element: still the UI's (or still a shot).
    Input::Feed(Input::MakeMouseMotion({300, 100}, glm::vec2(300, 100) - c.at));
    Frame();
    EXPECT_EQ(TouchControls::GetButton("Fire"), c.fires) << c.what;
    Input::Feed(Input::MakeMouseButton(kMouseLeft, false, {300, 100}));
    Frame();
    EXPECT_FALSE(TouchControls::GetButton("Fire")) << c.what;
    EXPECT_FALSE(look->tracking()) << c.what;
  }
}

}  // namespace
}  // namespace fw
