// Camera resolution: the orthographic size from the screen's and the raw image's
// shapes, set once when it first runs.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/player/CameraResolution.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(CameraResolutionTest, SizeFromScreenAndImageShapes) {
  struct Case {
    int w, h;
    glm::vec2 image;  // layout units
    float size;       // (w / h) × rw / rh
  };
  const Case cases[] = {
      {1920, 1080, {400, 200}, 1920.0f / 1080.0f * 2.0f},  // about 3.56
      {1280, 720, {300, 300}, 1280.0f / 720.0f},
      {800, 600, {200, 400}, 800.0f / 600.0f * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    fw::Engine engine;
    fw::ui::UiService::SetScreenSize(c.w, c.h);
    fw::GameObject* canvas = fw::GameObject::Create("Canvas");
    canvas->AddComponent<fw::ui::Canvas>();
    fw::GameObject* rink = fw::GameObject::Create("Map", canvas->transform());
    rink->AddComponent<fw::ui::RectTransform>()->Place({1, 0}, {-20, 20}, c.image);
    fw::GameObject* camObj = fw::GameObject::Create("Map Camera");
    auto* cam = camObj->AddComponent<fw::Camera>();
    cam->orthographic = true;
    auto* fit = camObj->AddComponent<CameraResolution>();
    fit->rink = rink->AddComponent<fw::ui::RawImage>();
    fit->camera = cam;
    engine.Step(kFrame);
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f);

    // Once only: a new screen or rectangle leaves the camera as it is.
    fw::ui::UiService::SetScreenSize(c.h, c.w);
    rink->GetComponent<fw::ui::RectTransform>()->sizeDelta = {50, 500};
    engine.Step(kFrame);
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f);
  }
}

}  // namespace
