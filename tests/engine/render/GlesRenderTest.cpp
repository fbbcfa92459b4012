// Renders through a real OpenGL ES 3.0 context on SDL's offscreen video driver (EGL;
// Mesa llvmpipe without a GPU) and checks the read-back pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/KeyNames.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Font.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TextLayout.h"

namespace fw {
namespace {

// Runs before the offscreen suite opens its window (the video subsystem must be down).
TEST(WindowOpen, WithoutADisplayFailsWithAHintAtHeadless) {
  // The value is copied into a string because a later setenv may change or free the memory getenv
  // returned, and the old setting could then not be restored.
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  std::string error;
  std::unique_ptr<Window> window = Window::Open(WindowSettings{}, error);
  // The environment belongs to the whole process, so the driver name is put back before the
  // checks, including the case where it was not set at all.
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(window, nullptr);
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST(WindowSettings, ParsesWindowArguments) {
  WindowSettings s;
  std::string error;
  // The list also holds --data-dir with its value, and parsing must still succeed: an argument
  // that does not set a window option is passed over, not refused.
  const std::vector<std::string> args = {"--data-dir", "/tmp/x", "--fullscreen", "--size", "800x600", "--no-vsync"};
  ASSERT_TRUE(WindowSettings::ParseArgs(args, s, error)) << error;
  EXPECT_TRUE(s.fullscreen);
  EXPECT_FALSE(s.vsync);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  // Here the value is joined to the option by an equals sign, and the message must quote the text
  // that could not be read. s still holds the results of the first parse.
  const std::vector<std::string> bad = {"--size=800by600"};
  EXPECT_FALSE(WindowSettings::ParseArgs(bad, s, error));
  EXPECT_NE(error.find("800by600"), std::string::npos);
  EXPECT_EQ(s.width, 800) << "settings unchanged after a bad argument";
}

// Opens one window and one device for the whole suite and lends them to every test through static
// members. Tests therefore share GPU state, so each sets the screen size it needs and frees the
// targets and font textures it made.
class Offscreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.vsync = false;
    // release() hands ownership to the static raw pointers, which TearDownTestSuite deletes. The
    // device is created only once a window exists, because it needs the OpenGL context that came
    // with the window. Both steps report into openError_, which SetUp prints.
    window_ = Window::Open(settings, openError_).release();
    if (window_) device_ = GlesRenderDevice::Create(openError_).release();
  }
  static void TearDownTestSuite() {
    // The device goes before the window, the reverse of the order of creation, so that its GL
    // objects can be freed while the context still exists.
    delete device_;
    device_ = nullptr;
    delete window_;
    window_ = nullptr;
  }
  // A fatal assertion in SetUp makes googletest skip the test body, so the tests can dereference
  // window_ and device_ without checking them again.
  void SetUp() override {
    ASSERT_NE(window_, nullptr) << "No window with an OpenGL ES 3.0 context could be opened on the offscreen "
                                   "video driver (EGL + Mesa are required): "
                                << openError_;
    ASSERT_NE(device_, nullptr) << "The GLES renderer could not start: " << openError_;
  }

  static Window* window_;
  static GlesRenderDevice* device_;
  static std::string openError_;
};

Window* Offscreen::window_ = nullptr;
GlesRenderDevice* Offscreen::device_ = nullptr;
std::string Offscreen::openError_;

TEST_F(Offscreen, DrawsMeshesUiTextAndARenderTarget) {
  GlesRenderDevice& device = *device_;
  const glm::ivec2 size = window_->DrawableSize();
  ASSERT_EQ(size, glm::ivec2(320, 240));
  device.SetScreenSize(size.x, size.y);
  std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font->Valid()) << font->Path();

  FrameData frame;
  CameraView main;
  // An identity rotation looks along +z, so a camera at z = -4 has the box at the origin in the
  // middle of its view.
  main.view = CameraMath::ViewMatrix({0, 0, -4}, glm::quat(1, 0, 0, 0));
  main.clearColor = {0.2f, 0.2f, 0.4f, 1.0f};  // exactly (51, 51, 102) in 8 bits
  // Clears only bit 3, the layer of the green marker below. The minimap camera uses exactly that
  // bit, so each mesh is seen by one camera and the mesh draw count stays at 2.
  main.cullingMask = ~(1u << 3);
  frame.cameras.push_back(main);
  frame.lighting.sun.direction = {0.2f, -0.4f, 1.0f};
  frame.lighting.sun.color = {1, 1, 1};

  MeshDraw box;
  box.mesh = device.BuiltinMesh(PrimitiveMesh::Box);
  box.model = glm::rotate(glm::scale(glm::mat4(1.0f), glm::vec3(1.5f)), glm::radians(20.0f), glm::vec3(0, 1, 0));
  box.color = {1, 0, 0, 1};
  frame.meshes.push_back(box);

  // A second camera draws a green box, seen only by it, into a render target: high in
  // its view, so the top of the picture shown in the UI must be green.
  const RenderTargetHandle minimap = device.CreateRenderTarget(64, 64);
  ASSERT_TRUE(minimap);
  CameraView mapCamera;
  mapCamera.view = main.view;
  mapCamera.projection = ProjectionMode::Orthographic;
  // This is half the height of the view, so the camera sees 5 units over 64 pixels. The marker
  // spans y = 1 to 2, which lands on rows (2.5 - 2) / 5 * 64 = 6.4 to 19.2.
  mapCamera.orthographicSize = 2.5f;
  mapCamera.clearColor = {1, 1, 0, 1};
  mapCamera.target = minimap;
  mapCamera.cullingMask = 1u << 3;
  // Cameras are sorted by rising depth, so a low value moves this one forward although it was
  // added last.
  mapCamera.depth = -1.0f;
  frame.cameras.push_back(mapCamera);
  MeshDraw marker;
  marker.mesh = device.BuiltinMesh(PrimitiveMesh::Box);
  marker.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.5f, 0));
  marker.color = {0, 1, 0, 1};
  // Without lighting the marker keeps its exact colour, which lets the checks below compare for
  // equality instead of using a range.
  marker.unlit = true;
  marker.layer = 3;
  frame.meshes.push_back(marker);

  // Quads are given as x, y, width and height in pixels from the top left. This one covers x 20 to
  // 80 and y 20 to 60, so (50, 40) is its centre and (15, 40) lies 5 pixels outside.
  frame.ui.AddQuad({20, 20, 60, 40}, {0, 255, 0, 255});
  frame.ui.AddQuad({220, 10, 80, 80}, {255, 255, 255, 255}, device.RenderTargetTexture(minimap));
  const ScreenRect labelRect{20, 180, 280, 40};
  // The layout is built before the atlas texture is asked for, since laying out the text is what
  // rasterises its glyphs into the atlas.
  const TextLayout label = TextLayout::Build(*font, "Ferrowind 123", 24, TextAnchor::MiddleLeft, labelRect);
  frame.ui.AddText(label, font->AtlasTexture(24, device), {255, 255, 255, 255});
  frame.ui.AddQuad({100, 20, 40, 40}, {255, 0, 255, 255});  // plain, shares the text's batch

  device.Render(frame);
  Image shot;
  // Pixels are read before Present, because the contents of the back buffer are not guaranteed
  // after a swap.
  ASSERT_TRUE(device.ReadPixels(shot));
  std::string error;
  EXPECT_TRUE(device.SaveScreenshot(std::string(FW_BINARY_DIR) + "/render_test.png", error)) << error;
  window_->Present();

  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 240);
  EXPECT_FALSE(shot.IsBlank());
  // Row 0 is the top of the picture, so y = 235 is close to the bottom edge, where neither the box
  // nor any UI reaches.
  EXPECT_EQ(shot.At(5, 235), Color32(51, 51, 102, 255)) << "clear colour in a corner";
  const Color32 centre = shot.At(160, 120);
  // Shading scales the red, so only a lower bound is checked, while green and blue must stay low.
  EXPECT_GT(centre.r, 120) << "lit red box in the middle";
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(centre.b, 40);
  EXPECT_EQ(shot.At(50, 40), Color32(0, 255, 0, 255)) << "the UI quad's colour at its place";
  EXPECT_EQ(shot.At(15, 40), Color32(51, 51, 102, 255)) << "and not beside it";
  EXPECT_EQ(shot.At(120, 40), Color32(255, 0, 255, 255)) << "a plain quad in the text batch keeps its colour";
  // The marker fills rows 10% to 30% of the target. Shown 80 pixels high from y = 10, that is y =
  // 18 to 34, so 26 is its middle. An upside-down picture would show yellow here.
  EXPECT_EQ(shot.At(260, 26), Color32(0, 255, 0, 255)) << "render target shown upright: marker at the top";
  EXPECT_EQ(shot.At(260, 80), Color32(255, 255, 0, 255)) << "render target clear colour below the marker";
  // The last four numbers are the label's rectangle as two corners: 20 + 280 = 300 and 180 + 40 =
  // 220. The 60 is a tolerance that lets slightly blended glyph edges count as white.
  const int textPixels = shot.CountNear(Color32(255, 255, 255, 255), 60, 20, 180, 300, 220);
  EXPECT_GT(textPixels, 60) << "label pixels present";
  EXPECT_EQ(shot.CountNear(Color32(255, 255, 255, 255), 60, 20, 225, 300, 240), 0) << "nothing white below the label";

  const RenderStats& s = device.Stats();
  EXPECT_EQ(s.cameras, 2);
  EXPECT_EQ(s.meshDraws, 2);
  // The green quad, the minimap quad, and the text together with the magenta quad make three
  // batches. With one mesh per camera that gives 3 + 2 = 5 draw calls.
  EXPECT_EQ(s.uiDraws, 3);
  EXPECT_EQ(s.drawCalls, 5);

  Image map;
  // The target is also read back top row first, so the marker is found at row 10 without going
  // through the UI quad.
  ASSERT_TRUE(device.ReadPixels(map, minimap));
  EXPECT_EQ(map.At(32, 10), Color32(0, 255, 0, 255));
  EXPECT_EQ(map.At(32, 60), Color32(255, 255, 0, 255));
  device.DestroyRenderTarget(minimap);
  font->ReleaseTextures(device);
}

// A full-screen opaque UI quad: the screen shows it and what is drawn above it, the
// camera below is not drawn, and a picture camera still fills the picture shown on top.
TEST_F(Offscreen, ACoveringUiQuadHidesTheCameraBelowButNotAPictureAbove) {
  GlesRenderDevice& device = *device_;
  device.SetScreenSize(320, 240);
  FrameData frame;
  CameraView main;
  main.view = CameraMath::ViewMatrix({0, 0, -4}, glm::quat(1, 0, 0, 0));
  main.clearColor = {1, 0, 0, 1};
  frame.cameras.push_back(main);
  // Copying main keeps the same view, so the two cameras differ only in clear colour and target,
  // and the colour read back tells which one drew.
  CameraView preview = main;
  preview.clearColor = {0, 0, 1, 1};
  preview.target = device.CreateRenderTarget(32, 32);
  ASSERT_TRUE(preview.target);
  frame.cameras.push_back(preview);
  MeshDraw box;
  box.mesh = device.BuiltinMesh(PrimitiveMesh::Box);
  box.color = {1, 1, 0, 1};
  box.unlit = true;
  frame.meshes.push_back(box);

  // The mesh has to know the screen size before the quads are added, otherwise the second quad is
  // not recognised as covering it.
  frame.ui.SetScreen({320, 240});
  frame.ui.AddQuad({0, 0, 80, 80}, {255, 0, 255, 255});  // below the cover: never seen
  frame.ui.AddQuad({0, 0, 320, 240}, {20, 30, 40, 255});
  frame.ui.AddQuad({200, 20, 100, 100}, {255, 255, 255, 255}, device.RenderTargetTexture(preview.target));
  device.Render(frame);
  Image shot;
  ASSERT_TRUE(device.ReadPixels(shot));
  window_->Present();
  EXPECT_EQ(shot.At(10, 10), Color32(20, 30, 40, 255)) << "the cover, not the quad below it";
  EXPECT_EQ(shot.At(10, 230), Color32(20, 30, 40, 255)) << "the cover, not the camera's clear colour";
  // The picture starts at (200, 20), so this point is 5 pixels inside its corner, while (250, 70)
  // is its centre, where the box stands.
  EXPECT_EQ(shot.At(205, 25), Color32(0, 0, 255, 255)) << "the picture camera's clear colour, shown above";
  EXPECT_EQ(shot.At(250, 70), Color32(255, 255, 0, 255)) << "and its box";
  // The camera that draws into the target is counted here; the skipped screen camera is counted in
  // coveredCameras instead.
  EXPECT_EQ(device.Stats().cameras, 1);
  EXPECT_EQ(device.Stats().coveredCameras, 1);
  device.DestroyRenderTarget(preview.target);
}

// Glyphs rasterised after an atlas went to the GPU reach its texture before they are
// drawn, and the glyphs uploaded before stay.
TEST_F(Offscreen, TextWithNewGlyphsShowsThemInTheSameFrame) {
  GlesRenderDevice& device = *device_;
  device.SetScreenSize(320, 240);
  std::shared_ptr<Font> font = Font::Load(Font::FindDefaultPath(true));
  ASSERT_TRUE(font->Valid());
  // Draws the labels as a whole frame without cameras and returns the pixels. The atlas texture is
  // fetched on every call, after the layouts were built, which is the moment newly rasterised
  // glyphs can be uploaded.
  auto draw = [&](const std::vector<TextLayout>& labels) {
    FrameData frame;
    const TextureHandle atlas = font->AtlasTexture(30, device);
    for (const TextLayout& l : labels) frame.ui.AddText(l, atlas, {255, 255, 255, 255});
    device.Render(frame);
    Image shot;
    // An ASSERT cannot be used here, because it returns without a value and this lambda returns an
    // image.
    EXPECT_TRUE(device.ReadPixels(shot));
    window_->Present();
    return shot;
  };
  const TextLayout first = TextLayout::Build(*font, "II", 30, TextAnchor::MiddleLeft, {20, 20, 280, 60});
  const Image one = draw({first});
  const int firstPixels = one.CountNear(Color32(255, 255, 255, 255), 60, 20, 20, 300, 80);
  EXPECT_GT(firstPixels, 40);

  // These glyphs are rasterised after the first draw has already put the atlas on the GPU. The
  // label's rectangle, y 140 to 200, does not touch the first one, y 20 to 80, so the two can be
  // counted apart.
  const TextLayout second = TextLayout::Build(*font, "WM8", 30, TextAnchor::MiddleLeft, {20, 140, 280, 60});
  const Image two = draw({first, second});
  // The count must match exactly: an upload that moved or cleared the older glyphs would change
  // it.
  EXPECT_EQ(two.CountNear(Color32(255, 255, 255, 255), 60, 20, 20, 300, 80), firstPixels);
  EXPECT_GT(two.CountNear(Color32(255, 255, 255, 255), 60, 20, 140, 300, 200), 3 * firstPixels / 2)
      << "the new glyphs are drawn from the updated texture";

  // Nothing is laid out again after the release, so the new texture can only be filled from the
  // glyphs the font has kept.
  font->ReleaseTextures(device);
  const Image again = draw({first, second});
  EXPECT_EQ(again.CountNear(Color32(255, 255, 255, 255), 60, 20, 20, 300, 200),
            two.CountNear(Color32(255, 255, 255, 255), 60, 20, 20, 300, 200))
      << "a texture made again holds every glyph rasterised before";
  font->ReleaseTextures(device);
}

TEST_F(Offscreen, TranslatesSdlEventsIntoPlatformEvents) {
  std::vector<PlatformEvent> drain;
  // Takes out whatever opening the window or earlier tests left in the queue, so that the count of
  // six below covers only the events pushed here.
  window_->PollEvents(drain);

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&e);
  // SDL_Event is a union, so it is cleared before each reuse to keep bytes of the previous event
  // out of the next. SDL_PushEvent copies the event, which makes the reuse possible.
  e = {};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_LSHIFT;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 20;
  e.button.clicks = 1;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 3;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  e.caxis.value = -200;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);

  std::vector<PlatformEvent> events;
  window_->PollEvents(events);
  // Fatal on purpose, since the lines below index all six entries.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].type, PlatformEventType::KeyDown);
  EXPECT_EQ(events[0].key, "space");
  EXPECT_EQ(events[1].type, PlatformEventType::KeyUp);
  EXPECT_EQ(events[1].key, "left shift");
  EXPECT_EQ(events[2].type, PlatformEventType::MouseButtonDown);
  EXPECT_EQ(events[2].button, kMouseRight);
  EXPECT_EQ(events[2].position, glm::vec2(10, 20));
  EXPECT_EQ(events[3].type, PlatformEventType::FingerDown);
  EXPECT_EQ(events[3].fingerId, 7);
  EXPECT_EQ(events[3].normalized, glm::vec2(0.25f, 0.5f));
  // SDL gives finger positions as fractions of the window, and the window scales them to pixels:
  // 0.25 * 320 = 80 and 0.5 * 240 = 120.
  EXPECT_EQ(events[3].position, glm::vec2(80, 120));
  EXPECT_EQ(events[4].type, PlatformEventType::ControllerAxis);
  EXPECT_EQ(events[4].controlName, "lefttrigger");
  EXPECT_EQ(events[4].value, 0.0f) << "triggers do not go below 0";
  EXPECT_EQ(events[5].type, PlatformEventType::Quit);
  // The lookup also works backwards: the name produced for the key-up event leads to the same SDL
  // key code.
  EXPECT_EQ(KeyNames::FromName("left shift"), SDLK_LSHIFT);
}

}  // namespace
}  // namespace fw
