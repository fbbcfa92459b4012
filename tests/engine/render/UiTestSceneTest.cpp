// The UI test scene through the scene fixture: controls and UI elements driven by
// name and path as a player would, and pictures of the real GLES renderer on SDL's
// offscreen driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/system/SystemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "packages/touch_controls/TouchControls.h"
#include "tests/support/GameFixture.h"

namespace fw {
namespace {

// Gives each test its own freshly loaded UI test scene, so a test may change sprites, toggles and
// sliders without putting them back.
class UiTestScene : public test::GameFixture {
 protected:
  void SetUp() override {
    const int index = BuildIndexOf("scenes/UiTest.json");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a scene
    // that was not found in the build list.
    ASSERT_GE(index, 0);
    LoadScene(index);
    Frames(2);
  }
  // Compares all four channels, alpha included, and the tolerance itself still passes: with 3, a
  // red of 115 matches 112 to 118 but not 119.
  static bool Near(Color32 a, Color32 b, int tolerance) {
    for (int i = 0; i < 4; ++i)
      if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
  }
};

TEST_F(UiTestScene, SteadyFramesAllocateNothing) {
  Seconds(2);  // the sparks' particle list has reached its size
  ExpectSteadyFramesAllocateNothing(120);
}

TEST_F(UiTestScene, LoadsEveryControlAndTheRoomWithoutErrors) {
  for (const char* path : {"Canvas/Panel/Swatch", "Canvas/Panel/FillHorizontal", "Canvas/Panel/FillVertical",
                           "Canvas/Panel/FillRadial", "Canvas/Panel/Picture", "Canvas/Panel/Lines", "Canvas/Panel/Button",
                           "Canvas/Panel/Toggle", "Canvas/Panel/Slider", "Canvas/Panel/ScrollView",
                           "Canvas/MinimapFrame/Minimap", "Room/Floor", "Room/Sun", "Room/Sparks"}) {
    // A non-fatal check, so one run lists every missing path instead of stopping at the first.
    EXPECT_NE(Find(path), nullptr) << path;
  }
  for (const LogEntry& e : log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject()->name(), "Main Camera");
  const RenderStats& stats = RenderService::Get().Stats();
  EXPECT_EQ(stats.cameras, 2) << "the main camera and the map camera";
  EXPECT_GE(stats.meshDraws, 30);
  EXPECT_GT(stats.culledMeshes, 0) << "the main camera leaves out the map marker";
  EXPECT_EQ(stats.particleDraws, 2) << "the sparks, seen by both cameras";
  EXPECT_GT(stats.uiDraws, 0);
  const std::string lines = LabelText("Canvas/Panel/Lines");
  // Counts real newline characters, two of them between three lines. A backslash followed by the
  // letter n left in the text would not count.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << "three lines";
}

TEST_F(UiTestScene, ButtonToggleSliderAndScrollViewAnswerThePointer) {
  int clicks = 0;
  auto* button = Find("Canvas/Panel/Button")->GetComponent<ui::Button>();
  // The listener stays attached for the whole test, so the press and release at the end raise the
  // same counter.
  button->onClick.AddListener(this, [&] { ++clicks; });
  EXPECT_TRUE(Click("Canvas/Panel/Button"));
  EXPECT_EQ(clicks, 1);

  auto* toggle = Find("Canvas/Panel/Toggle")->GetComponent<ui::Toggle>();
  // Fatal, because the click below proves something only if the toggle starts switched on.
  ASSERT_TRUE(toggle->isOn());
  EXPECT_TRUE(Click("Canvas/Panel/Toggle"));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(TryFind("Canvas/Panel/Toggle/Box/Check"), nullptr) << "the checkmark hides";

  auto* slider = Find("Canvas/Panel/Slider")->GetComponent<ui::Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 40);
  // The press itself moves the value from 40 to 50, and the 80 units of drag add 25. A slider that
  // kept its old value on the press would end at 65.
  EXPECT_TRUE(DragUi("Canvas/Panel/Slider", {80, 0}, 4));
  EXPECT_FLOAT_EQ(slider->value(), 75) << "pressed at the middle (50), dragged a quarter further";

  auto* row = Find("Canvas/Panel/ScrollView/Viewport/Content/Row0")->GetComponent<ui::RectTransform>();
  // Taken before the drag, since the row's expected place is relative: 100 up the screen, with the
  // content following the pointer one to one.
  const float before = row->GetScreenRect().y;
  EXPECT_TRUE(DragUi("Canvas/Panel/ScrollView", {0, -100}, 5));
  EXPECT_NEAR(row->GetScreenRect().y, before - 100, 1.0f);
  // Press and release sent as two calls make one click, just as Click does, so the count goes from
  // 1 to 2.
  EXPECT_TRUE(PressUi("Canvas/Panel/Button"));
  EXPECT_TRUE(ReleaseUi("Canvas/Panel/Button"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTestScene, ControlsByNameTakeTheKeyOrTheWriterPath) {
  struct Case {
    const char* name;
    const char* key;  // the key that should read held, "" for a writer-held control
  };
  const Case cases[] = {{"Jump", "space"}, {"Reload", "r"}, {"Fire", ""}, {"Zoom", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No frame is run between this call and the checks, so the hold has to be visible as soon as
    // it returns.
    ASSERT_TRUE(HoldControl(c.name));
    EXPECT_TRUE(TouchControls::GetButtonDown(c.name));
    EXPECT_TRUE(TouchControls::GetButton(c.name));
    if (*c.key) {
      EXPECT_TRUE(Input::GetKey(c.key));
    }
    Frames(1);
    EXPECT_FALSE(TouchControls::GetButtonDown(c.name)) << "down in the first frame only";
    EXPECT_TRUE(TouchControls::GetButton(c.name));
    // Let go before the next case, and again read without a further frame: the up state must show
    // at once while the held state is already gone.
    ASSERT_TRUE(ReleaseControl(c.name));
    EXPECT_TRUE(TouchControls::GetButtonUp(c.name));
    EXPECT_FALSE(TouchControls::GetButton(c.name));
    if (*c.key) {
      EXPECT_FALSE(Input::GetKey(c.key));
    }
  }
  // Goes down and up in a single call, and what can be read afterwards is the release.
  EXPECT_TRUE(PressControl("Pause"));
  EXPECT_TRUE(TouchControls::GetButtonUp("Pause"));

  // Unlike the buttons above, an axis is read after one more frame. The raw value must be exactly
  // -1 by then, so it may not ramp up over several frames.
  SetControlAxis("Horizontal", -1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Horizontal"), -1.0f);
  SetControlAxis("Horizontal", 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(TouchControls::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(UiTestScene, PictureShowsTheSwatchTheTextTheSkyAndTheMinimap) {
  const Image shot = RenderImage();
  // Fatal, because the pixel positions below are meant for a picture of 1280 by 720.
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  std::string error;
  // Leaves the picture in the build directory, where it can be looked at when a pixel check fails.
  EXPECT_TRUE(ImageCodec::WritePng(std::string(FW_BINARY_DIR) + "/ui_test_scene.png", shot, error)) << error;
  EXPECT_FALSE(shot.IsBlank());
  EXPECT_EQ(shot.At(70, 50), Color32(0, 255, 255, 255)) << "the cyan swatch at its place";
  EXPECT_FALSE(Near(shot.At(15, 50), Color32(0, 255, 255, 255), 40)) << "and not beside it";
  EXPECT_GT(shot.CountNear({255, 255, 255, 255}, 70, 20, 200, 340, 290), 300) << "text pixels of the three lines";
  EXPECT_TRUE(Near(shot.At(800, 20), Color32(115, 140, 179, 255), 3)) << "the main camera's background";
  // The map camera sees the marker the main camera leaves out: yellow near the bottom
  // of the minimap, dimmed a little by the fog.
  const Color32 marker = shot.At(1136, 652);
  // Checked with bounds because the fog shifts the colour: yellow means strong red and green with
  // little blue.
  EXPECT_GT(marker.r, 190);
  EXPECT_GT(marker.g, 170);
  EXPECT_LT(marker.b, 110);
  // Drawing the picture switches to the GLES device and back. The renderer is on the null device
  // again here, while SystemInfo still holds the facts that the GLES device reported.
  EXPECT_EQ(RenderService::Get().Device().Name(), std::string("null")) << "back on the null device";
  EXPECT_EQ(SystemInfo::graphicsDeviceType(), "OpenGLES3") << "the GLES device reports itself";
  EXPECT_GE(SystemInfo::maxTextureSize(), 2048);
  // The scene runs on after the picture.
  Frames(3);
  // The null device keeps counting cameras, so the statistics do not depend on real drawing.
  EXPECT_EQ(RenderService::Get().Stats().cameras, 2);
}

TEST_F(UiTestScene, MissingPicturesDrawMagentaAndNameTheirPath) {
  auto* swatch = Find("Canvas/Panel/Swatch")->GetComponent<ui::Image>();
  // A white tint leaves the placeholder's colour as it is. Multiplied by cyan, for instance,
  // magenta (1, 0, 1) would turn into blue (0, 0, 1).
  swatch->color = {1, 1, 1, 1};
  swatch->sprite = "textures/NoSuchSwatch";
  auto* ball = Find("Room/Sphere4")->GetComponent<MeshRenderer>();
  ball->color = {1, 1, 1, 1};
  // Without this, light and shade on the ball would change the colour read below.
  ball->unlit = true;
  ball->texture = "textures/NoSuchBall";
  Frames(1);
  const Image shot = RenderImage();
  ASSERT_FALSE(shot.Empty());
  EXPECT_EQ(shot.At(70, 50), Color32(255, 0, 255, 255)) << "the UI placeholder";
  // The projected centre is used directly as a pixel position, so the screen point and the picture
  // must share the same size and origin. The casts drop the fraction.
  const glm::vec3 centre = Camera::main()->WorldToScreenPoint(ball->transform()->position());
  const Color32 c = shot.At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_GT(c.r, 180) << "the mesh placeholder (fogged a little)";
  EXPECT_LT(c.g, 90);
  EXPECT_GT(c.b, 180);
  // The magenta shows that something is missing, and the log has to say what: both errors must
  // carry the path that was asked for.
  EXPECT_TRUE(log().Contains(LogLevel::Error, "textures/NoSuchSwatch"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "textures/NoSuchBall"));
}

}  // namespace
}  // namespace fw
