// The scene side of rendering: cameras, lights, mesh renderers, render settings and
// particle systems gathered by the render service into what the (null) device draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace fw {
namespace {

// One step of 1/60 s, so RunFor(1.0f, kFrame) takes about sixty steps.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own running engine and helpers that put one component on one new object.
// Created objects belong to the scene, so the raw pointers the helpers return are only borrowed
// and must not be used once their object is destroyed.
class SceneRender : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine already exists when the asset root
  // is set. Textures are looked up later, during a step, and then resolve against the source
  // tree's assets.
  SceneRender() {
    Log::SetTerminal(false);
    Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  }
  // The terminal switch is global, so it is turned back on for whatever test runs next in the same
  // process.
  ~SceneRender() override { Log::SetTerminal(true); }

  // A camera at `position` looking along +z.
  Camera* MakeCamera(const std::string& name, glm::vec3 position = {0, 0, -10}, const std::string& tag = "MainCamera") {
    GameObject* g = GameObject::Create(name);
    g->set_tag(tag);
    // The object is created without a parent, so its local position is also its world position.
    g->transform()->localPosition = position;
    return g->AddComponent<Camera>();
  }
  MeshRenderer* MakeMesh(const std::string& name, glm::vec3 position, PrimitiveMesh kind = PrimitiveMesh::Box) {
    GameObject* g = GameObject::Create(name);
    g->transform()->localPosition = position;
    auto* m = g->AddComponent<MeshRenderer>();
    m->primitive = kind;
    return m;
  }
  Light* MakeLight(const std::string& name, Light::Type type, glm::vec3 position = {0, 0, 0}, float intensity = 1) {
    GameObject* g = GameObject::Create(name);
    g->transform()->localPosition = position;
    auto* l = g->AddComponent<Light>();
    l->type = type;
    l->intensity = intensity;
    return l;
  }
  // Both accessors return references into the render service, whose contents change with each
  // step. Read them after the step they are meant to check.
  const RenderStats& Stats() { return RenderService::Get().Stats(); }
  const FrameData& Frame() { return RenderService::Get().LastFrame(); }

  // Declared before the engine on purpose: members are built in order and destroyed in reverse, so
  // the capture also covers what the engine logs while starting and stopping.
  LogCapture log;
  Engine engine;
};

// Separates two ways of not being drawn. A disabled or inactive renderer is not gathered into the
// frame at all, while one outside the mask or the view is gathered and then counted as culled.
TEST_F(SceneRender, MeshRenderersAreDrawnWhileEnabledActiveAndInTheCameraMask) {
  Camera* cam = MakeCamera("Cam");
  // Clears only the bit of layer 9 and leaves the other layers visible.
  cam->cullingMask = ~LayerMask::Of(9);
  MeshRenderer* a = MakeMesh("A", {0, 0, 0});
  MeshRenderer* b = MakeMesh("B", {2, 0, 0}, PrimitiveMesh::Sphere);
  MeshRenderer* hidden = MakeMesh("Hidden", {-2, 0, 0});
  hidden->gameObject()->set_layer(9);
  // The camera stands at z = -10 and looks along +z, so z = -20 lies behind it.
  MeshRenderer* behind = MakeMesh("Behind", {0, 0, -20});
  engine.Step(kFrame);
  EXPECT_EQ(Stats().cameras, 1);
  EXPECT_EQ(Stats().meshDraws, 2);
  EXPECT_EQ(Stats().culledMeshes, 2) << "one outside the mask, one behind the camera";
  // Culled meshes are still in the frame data: two drawn plus two culled make four. They keep
  // creation order, so index 1 is B and index 2 is Hidden.
  ASSERT_EQ(Frame().meshes.size(), 4u);
  EXPECT_EQ(Frame().meshes[1].model[3], glm::vec4(2, 0, 0, 1)) << "the object's world matrix";
  EXPECT_EQ(Frame().meshes[2].layer, 9u);

  // Switches off one renderer by its component and the other by its object. The two that remain,
  // Hidden and Behind, are gathered but culled, which gives 0 draws from 2 meshes.
  b->set_enabled(false);
  a->gameObject()->SetActive(false);
  engine.Step(kFrame);
  EXPECT_EQ(Stats().meshDraws, 0);
  EXPECT_EQ(Frame().meshes.size(), 2u);

  // A stays inactive here, so after the destroy the frame holds B and Hidden, and only B is drawn.
  b->set_enabled(true);
  Object::Destroy(behind->gameObject());
  engine.Step(kFrame);  // destroyed at the end of this frame
  engine.Step(kFrame);
  EXPECT_EQ(Stats().meshDraws, 1);
  EXPECT_EQ(Frame().meshes.size(), 2u);
}

TEST_F(SceneRender, WithoutACameraNothingInTheSceneIsDrawn) {
  MakeMesh("A", {0, 0, 0});
  engine.Step(kFrame);
  EXPECT_EQ(Stats().cameras, 0);
  EXPECT_EQ(Stats().meshDraws, 0);
  // A frame with no camera still counts as rendered.
  EXPECT_EQ(RenderService::Get().RenderedFrames(), 1u);
}

// Covers both halves of the rule: a camera without the tag is never main, and among tagged cameras
// the earlier one wins until it is disabled or its object is made inactive.
TEST_F(SceneRender, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* side = MakeCamera("Side", {0, 0, -5}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::main(), first);
  first->set_enabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Only Side is left: First is disabled and Second is on an inactive object, and neither is
  // counted.
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  EXPECT_NE(side, nullptr);
}

// Gives one camera values that differ from a plain perspective setup, so that a field that is not
// copied into the view shows up as a failed check.
TEST_F(SceneRender, CameraFieldsBecomeTheViewAndCamerasDrawInDepthOrder) {
  Camera* back = MakeCamera("Back");
  back->depth = 5;
  back->orthographic = true;
  back->orthographicSize = 3;
  back->rect = {0.5f, 0.0f, 0.5f, 0.5f};
  back->clearFlags = Camera::ClearFlags::Depth;
  back->backgroundColor = {1, 0, 0, 1};
  back->nearClipPlane = 1;
  back->farClipPlane = 50;
  // Bit 3 alone, which is the value 8 expected in the view below.
  back->cullingMask = 1 << 3;
  Camera* front = MakeCamera("Front", {0, 0, -10}, "Untagged");
  front->depth = -1;
  engine.Step(kFrame);
  ASSERT_EQ(Frame().cameras.size(), 2u);
  // Frame data lists cameras in creation order, not depth order, so Back is at index 0 although it
  // draws last.
  const CameraView& v = Frame().cameras[0];
  EXPECT_EQ(v.projection, ProjectionMode::Orthographic);
  EXPECT_FLOAT_EQ(v.orthographicSize, 3);
  EXPECT_EQ(v.viewport, (ViewportRect{0.5f, 0.0f, 0.5f, 0.5f}));
  EXPECT_EQ(v.clear, ClearMode::DepthOnly);
  EXPECT_EQ(v.clearColor, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(v.nearClip, 1);
  EXPECT_FLOAT_EQ(v.farClip, 50);
  EXPECT_EQ(v.cullingMask, 8u);
  EXPECT_NEAR(CameraMath::Position(v).z, -10.0f, 1e-5f);
  // Sorting fills a list of pointers and leaves the frame's own array as it was, so the check can
  // compare addresses. Depth -1 comes before depth 5, which puts the second camera first.
  std::vector<const CameraView*> order;
  RenderQueue::SortCameras(Frame(), order);
  EXPECT_EQ(order[0], &Frame().cameras[1]) << "lower depth first";
}

TEST_F(SceneRender, ScreenAndViewportPointsOfACamera) {
  ui::UiService::SetScreenSize(1280, 720);
  Camera* cam = MakeCamera("Cam", {0, 0, 0});
  // Straight ahead is the middle of the screen, 5 units away.
  const glm::vec3 s = cam->WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(s.x, 640, 1e-3);
  EXPECT_NEAR(s.y, 360, 1e-3);
  EXPECT_NEAR(s.z, 5, 1e-4);
  // Up in the world is up on the screen (smaller y); right is right.
  EXPECT_LT(cam->WorldToScreenPoint({0, 1, 5}).y, 360);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, 640);
  const Ray centre = cam->ScreenPointToRay({640, 360});
  EXPECT_NEAR(centre.direction.z, 1, 1e-5);
  // The top edge of the screen is half the vertical field of view above the axis,
  // at any aspect ratio ("Hor+").
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
    SCOPED_TRACE(screen.x);
    ui::UiService::SetScreenSize(screen.x, screen.y);
    engine.Step(kFrame);  // the null device follows the UI's screen
    // Half of a 60 degree vertical field of view, which the camera has without being told. At 5
    // units ahead the top edge is tan(30°) × 5, about 2.89 units up.
    const float up = std::tan(glm::radians(30.0f)) * 5;
    // Viewport y grows upwards and reaches 1 at the top edge, the opposite direction to screen y
    // above.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, up, 5}).y, 1.0f, 1e-4);
    EXPECT_NEAR(cam->aspect(), static_cast<float>(screen.x) / screen.y, 1e-5);
  }
}

// One call on the render service must reach both the device and the UI. The step afterwards
// matters because each frame takes its size from the UI's screen, so a size set on the device
// alone would be lost there.
TEST_F(SceneRender, ScreenSizeGoesToTheDeviceAndTheUi) {
  Camera* cam = MakeCamera("Cam");
  RenderService& render = RenderService::Get();
  render.SetScreenSize(800, 600);
  EXPECT_EQ(render.ScreenSize(), glm::ivec2(800, 600));
  EXPECT_EQ(ui::UiService::ScreenSize(), glm::ivec2(800, 600));
  EXPECT_EQ(cam->pixelWidth(), 800);
  engine.Step(kFrame);
  EXPECT_EQ(render.ScreenSize(), glm::ivec2(800, 600)) << "kept through a frame";
}

// Switches lights off one after another and checks that the next frame's lighting is built from
// those still on, including a new choice of sun when the brightest one goes.
TEST_F(SceneRender, LightsAreSwitchableAndTheBrightestDirectionalOneIsTheSun) {
  MakeCamera("Cam");
  Light* lamp = MakeLight("Lamp", Light::Type::Point, {1, 2, 3});
  lamp->color = {1, 0.5f, 0, 1};
  lamp->range = 7;
  Light* lamp2 = MakeLight("Lamp2", Light::Type::Point);
  Light* dim = MakeLight("Dim", Light::Type::Directional, {}, 0.3f);
  Light* bright = MakeLight("Bright", Light::Type::Directional, {}, 0.9f);
  bright->transform()->set_eulerAngles({90, 0, 0});  // shining straight down
  // The point lights are gathered in creation order, so Lamp is entry 0. Of the two directional
  // lights, 0.9 beats 0.3 although the dim one was created first.
  engine.Step(kFrame);
  const LightingData& l = Frame().lighting;
  ASSERT_EQ(l.pointLights.size(), 2u);
  EXPECT_EQ(l.pointLights[0].position, glm::vec3(1, 2, 3));
  // The lighting data keeps only red, green and blue; the alpha of the component's color is
  // dropped.
  EXPECT_EQ(l.pointLights[0].color, glm::vec3(1, 0.5f, 0));
  EXPECT_FLOAT_EQ(l.pointLights[0].range, 7);
  EXPECT_TRUE(l.sun.enabled);
  EXPECT_FLOAT_EQ(l.sun.intensity, 0.9f);
  // A 90 degree turn about x takes the forward axis from +z to -y.
  EXPECT_NEAR(l.sun.direction.y, -1.0f, 1e-5);

  // One light goes by its component and one by its object. Lamp2 is then the only point light, and
  // Dim takes over as the sun.
  lamp->set_enabled(false);
  bright->gameObject()->SetActive(false);
  engine.Step(kFrame);
  EXPECT_EQ(Frame().lighting.pointLights.size(), 1u);
  EXPECT_FLOAT_EQ(Frame().lighting.sun.intensity, 0.3f);
  dim->set_enabled(false);
  lamp2->set_enabled(false);
  engine.Step(kFrame);
  EXPECT_TRUE(Frame().lighting.pointLights.empty());
  EXPECT_FALSE(Frame().lighting.sun.enabled) << "no directional light: no sun";
  lamp->set_enabled(true);
  engine.Step(kFrame);
  EXPECT_EQ(Frame().lighting.pointLights.size(), 1u) << "switched on again";
}

TEST_F(SceneRender, RenderSettingsGiveAmbientAndFog) {
  MakeCamera("Cam");
  engine.Step(kFrame);
  EXPECT_EQ(Frame().lighting.fog.mode, FogMode::None) << "defaults without settings";
  // Compared with a default-built LightingData instead of fixed numbers, so the test still holds
  // if the default ambient color changes.
  EXPECT_EQ(Frame().lighting.ambient, LightingData{}.ambient);

  auto* s = GameObject::Create("Settings")->AddComponent<RenderSettings>();
  s->ambientLight = {0.1f, 0.2f, 0.3f, 1};
  s->fog = true;
  s->fogColor = {0.4f, 0.5f, 0.6f, 1};
  s->fogStartDistance = 5;
  s->fogEndDistance = 25;
  // The component and the frame data have separate enums with the same names, so each pair is
  // checked instead of relying on equal numeric values.
  const struct {
    RenderSettings::FogMode mode;
    FogMode expected;
  } modes[] = {{RenderSettings::FogMode::Linear, FogMode::Linear},
               {RenderSettings::FogMode::Exponential, FogMode::Exponential},
               {RenderSettings::FogMode::ExponentialSquared, FogMode::ExponentialSquared}};
  for (const auto& m : modes) {
    s->fogMode = m.mode;
    engine.Step(kFrame);
    EXPECT_EQ(Frame().lighting.fog.mode, m.expected);
  }
  // Read after the loop, so these are the values of the last step. The colors lose their alpha on
  // the way into the lighting data.
  const LightingData& l = Frame().lighting;
  EXPECT_EQ(l.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(l.fog.color, glm::vec3(0.4f, 0.5f, 0.6f));
  EXPECT_FLOAT_EQ(l.fog.start, 5);
  EXPECT_FLOAT_EQ(l.fog.end, 25);
  EXPECT_EQ(RenderSettings::Active(), s);
  // The fog switch wins over the mode: fogMode still says ExponentialSquared, yet the frame
  // reports None.
  s->fog = false;
  engine.Step(kFrame);
  EXPECT_EQ(Frame().lighting.fog.mode, FogMode::None);
  // Disabling the component drops its ambient color as well, not only the fog.
  s->set_enabled(false);
  engine.Step(kFrame);
  EXPECT_EQ(Frame().lighting.ambient, LightingData{}.ambient) << "back to the defaults";
}

// Drives the system by hand with Simulate, which makes the counts exact, and uses engine steps
// only where the gathered batch is checked.
TEST_F(SceneRender, ParticlesFollowTheirConstantRateAndLifetime) {
  MakeCamera("Cam");
  GameObject* g = GameObject::Create("Sparks");
  g->transform()->localPosition = {0, 1, 0};
  auto* p = g->AddComponent<ParticleSystem>();
  p->emissionRate = 20;
  p->startLifetime = 0.5f;
  p->startSpeed = 4;
  p->spreadAngle = 0;
  EXPECT_TRUE(p->isPlaying()) << "plays on awake";

  // 20 per second for 0.25 s gives 5, and none has reached the lifetime of 0.5 s yet.
  p->Simulate(0.25f);
  EXPECT_EQ(p->particleCount(), 5);
  p->Simulate(1.0f);
  EXPECT_EQ(p->particleCount(), 20) << "emitted in one long step; only those younger than the lifetime live";
  // Thirty steps of 0.05 s are 1.5 s, three lifetimes, so nothing from the earlier calls is left.
  // Each step adds about one particle and 20 × 0.5 gives 10; the tolerance of 1 allows for a
  // particle right at the end of its life.
  for (int i = 0; i < 30; ++i) p->Simulate(0.05f);
  EXPECT_NEAR(p->particleCount(), 10, 1) << "steady state: rate × lifetime";

  engine.Step(kFrame);
  ASSERT_EQ(Frame().particles.size(), 1u);
  const ParticleBatch& batch = Frame().particles[0];
  ASSERT_FALSE(batch.particles.empty());
  for (const Particle& q : batch.particles) {
    // The object sits at x = 0 and z = 0 and is not rotated, so with no spread the particles can
    // only move along +z from there.
    EXPECT_NEAR(q.position.x, 0, 1e-4) << "no spread: along the forward axis";
    EXPECT_GE(q.position.z, 0);
    EXPECT_LE(q.color.a, 1.0f);
  }
  EXPECT_EQ(Stats().particleDraws, 1);

  // Stopping ends emission but does not remove particles. After 0.3 s some are still alive; after
  // 0.6 s in total even the youngest is past its 0.5 s lifetime.
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  p->Simulate(0.3f);
  EXPECT_GT(p->particleCount(), 0) << "living particles finish their lives";
  p->Simulate(0.3f);
  EXPECT_EQ(p->particleCount(), 0);

  p->Emit(7);
  EXPECT_EQ(p->particleCount(), 7) << "Emit works while stopped";
  // 7 living plus 5 requested would be 12, so only 2 of the new ones fit under the limit of 9.
  p->maxParticles = 9;
  p->Emit(5);
  EXPECT_EQ(p->particleCount(), 9) << "capped at maxParticles";
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0);
  engine.Step(kFrame);
  EXPECT_TRUE(Frame().particles.empty()) << "an empty system draws nothing";
  EXPECT_EQ(Stats().particleDraws, 0);
}

// Here the engine drives the system through scaled time, unlike the test above, so a time scale of
// zero must hold back both emission and the duration clock.
TEST_F(SceneRender, ParticlesStandStillAtTimeScaleZeroAndANonLoopingSystemEnds) {
  auto* p = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
  p->looping = false;
  p->duration = 0.5f;
  p->emissionRate = 10;
  // Longer than the whole test, so no particle dies and the count equals the number emitted.
  p->startLifetime = 10;
  Time::set_timeScale(0);
  engine.RunFor(1.0f, kFrame);
  EXPECT_EQ(p->particleCount(), 0);
  Time::set_timeScale(1);
  // Runs well past the duration: 0.5 s × 10 per second gives 5, and the remaining 1.5 s add
  // nothing.
  engine.RunFor(2.0f, kFrame);
  EXPECT_EQ(p->particleCount(), 5) << "half a second of emission at 10 per second";
  // Playing refers to emission: the system counts as ended although its five particles are still
  // alive.
  EXPECT_FALSE(p->isPlaying());
  // Play starts a new run and keeps the old particles. A further 0.25 s × 10 is 2.5, so 5 grows to
  // 7 or 8.
  p->Play();
  engine.RunFor(0.25f, kFrame);
  EXPECT_NEAR(p->particleCount(), 7, 1);
}

// Follows a render target through its life: made in the first step, handed to the raw image,
// remade when the size changes and released when the camera is disabled.
TEST_F(SceneRender, RenderToPictureCameraFeedsItsRawImage) {
  ui::UiService::SetScreenSize(1280, 720);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  GameObject* mapObject = GameObject::Create("Map", canvas->transform());
  mapObject->AddComponent<ui::RectTransform>()->Place({1, 1}, {-10, -10}, {200, 200});
  auto* raw = mapObject->AddComponent<ui::RawImage>();

  MakeCamera("Main");
  Camera* map = MakeCamera("MapCam", {0, 20, 0}, "Untagged");
  map->targetWidth = 128;
  map->targetHeight = 64;
  // The camera writes its target's handle into this image, so the UI needs no step of its own to
  // find the picture.
  map->targetRawImage = Ref<ui::RawImage>(raw);
  MakeMesh("Box", {0, 0, 0});
  engine.Step(kFrame);

  RenderService& render = RenderService::Get();
  const RenderTargetHandle target = map->targetTexture();
  ASSERT_TRUE(target);
  EXPECT_EQ(render.Device().RenderTargetSize(target), glm::ivec2(128, 64));
  EXPECT_EQ(raw->renderTarget, target);
  EXPECT_EQ(Stats().cameras, 2);
  // A camera with a target reports the target's size instead of the screen's, so its aspect is 128
  // / 64 = 2.
  EXPECT_EQ(map->pixelWidth(), 128);
  EXPECT_FLOAT_EQ(map->aspect(), 2.0f);
  ASSERT_EQ(Frame().cameras.size(), 2u);
  EXPECT_EQ(Frame().cameras[1].target, target);
  EXPECT_FALSE(Frame().cameras[0].target);
  EXPECT_GE(Stats().uiDraws, 1) << "the UI mesh is drawn with the frame";

  // Changing the field does nothing by itself; the target is remade in the next step. The handle
  // has to be fetched again because the old one no longer names anything, which the device shows
  // as size (0, 0).
  map->targetWidth = 256;
  engine.Step(kFrame);
  const RenderTargetHandle bigger = map->targetTexture();
  EXPECT_EQ(render.Device().RenderTargetSize(bigger), glm::ivec2(256, 64)) << "remade at the new size";
  EXPECT_EQ(render.Device().RenderTargetSize(target), glm::ivec2(0, 0)) << "the old one is gone";

  // No step follows: disabling releases the target at once and also clears the image's handle, so
  // the UI is not left pointing at a destroyed target.
  map->set_enabled(false);
  EXPECT_EQ(render.Device().RenderTargetSize(bigger), glm::ivec2(0, 0)) << "released with the camera";
  EXPECT_FALSE(raw->renderTarget);
}

// A failed load must be remembered like a successful one. Otherwise each mesh and each frame would
// try the path again and log another error.
TEST_F(SceneRender, MissingTextureLogsItsPathOnceAndDrawsAPlaceholder) {
  MakeCamera("Cam");
  MeshRenderer* a = MakeMesh("A", {0, 0, 0});
  MeshRenderer* b = MakeMesh("B", {1, 0, 0});
  a->texture = b->texture = "textures/NoSuchPicture";
  MeshRenderer* c = MakeMesh("C", {-1, 0, 0});
  c->texture = "textures/Splash";  // found with its .png extension
  engine.Step(kFrame);
  // The second step would log the error again if the failure were not remembered.
  engine.Step(kFrame);
  EXPECT_EQ(log.Count("textures/NoSuchPicture"), 1) << "one error per path";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "textures/NoSuchPicture"));
  const RenderDevice& device = RenderService::Get().Device();
  ASSERT_TRUE(Frame().meshes[0].texture);
  EXPECT_EQ(Frame().meshes[0].texture, Frame().meshes[1].texture) << "loaded once per path";
  EXPECT_EQ(device.TextureSize(Frame().meshes[0].texture), glm::ivec2(8, 8)) << "the placeholder";
  // Anything wider than 8 pixels cannot be the placeholder, so this shows that the real picture
  // was found.
  EXPECT_GT(device.TextureSize(Frame().meshes[2].texture).x, 8);
  EXPECT_FALSE(log.Contains("textures/Splash"));
}

TEST_F(SceneRender, SceneFilesNameTheirPrimitivesAndABadNameIsReportedWithItsPath) {
  // Primitives are given by name, while the light type and the fog mode are given by number: 0 is
  // Directional and 2 is Exponential in the checks below.
  const nlohmann::json good = nlohmann::json::parse(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"fieldOfView": 45, "cullingMask": -1}}]},
    {"name": "Ball", "layer": 4, "transform": {"position": [0, 0, 5]},
     "components": [{"type": "MeshRenderer", "fields": {"primitive": "capsule", "color": [1, 0, 0, 1], "unlit": true,
                     "transparent": true, "textureScale": [2, 3]}}]},
    {"name": "Sun", "components": [{"type": "Light", "fields": {"type": 0, "intensity": 0.5}}]},
    {"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {"emissionRate": 3, "playOnAwake": false}}]},
    {"name": "Env", "components": [{"type": "RenderSettings", "fields": {"fog": true, "fogMode": 2, "fogDensity": 0.05}}]}
  ]})");
  Scene scene("Good", -1);
  SceneLoader::BuildScene(scene, good, "scenes/good.json");
  // Stops the test before the fixed indexes below could run past the end. The objects keep the
  // order of the document, so index 1 is the ball.
  ASSERT_GE(scene.objects().size(), 5u);
  auto* ball = scene.objects()[1]->GetComponent<MeshRenderer>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->primitive, PrimitiveMesh::Capsule);
  EXPECT_TRUE(ball->unlit);
  EXPECT_TRUE(ball->transparent);
  EXPECT_EQ(ball->textureScale, glm::vec2(2, 3));
  EXPECT_FLOAT_EQ(scene.objects()[0]->GetComponent<Camera>()->fieldOfView, 45);
  EXPECT_EQ(scene.objects()[2]->GetComponent<Light>()->type, Light::Type::Directional);
  EXPECT_FALSE(scene.objects()[3]->GetComponent<ParticleSystem>()->playOnAwake);
  EXPECT_EQ(scene.objects()[4]->GetComponent<RenderSettings>()->fogMode, RenderSettings::FogMode::Exponential);

  // Two kinds of bad value: a string that names no primitive, and a number, which this field does
  // not accept although other enum fields do.
  for (const char* bad : {R"("pyramid")", "3"}) {
    SCOPED_TRACE(bad);
    const nlohmann::json doc = nlohmann::json::parse(
        std::string(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "fields": {"primitive": )") +
        bad + "}}]}]}");
    Scene broken("Bad", -1);
    try {
      SceneLoader::BuildScene(broken, doc, "scenes/bad.json");
      // Reached only if nothing was thrown; without it, a loader that accepted the bad value would
      // pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("scenes/bad.json"), std::string::npos) << what;
      // The message must carry the file and the JSON path down to the field, so that the author of
      // a scene can find the value.
      EXPECT_NE(what.find("/objects/0/components/0/fields/primitive"), std::string::npos) << what;
    }
  }
}

// Handles mean something only on the device that made them, so a switch must destroy them on the
// old device, forget them, and load them again on the new one.
TEST_F(SceneRender, ADeviceSwitchReleasesTheOldDevicesResources) {
  MakeCamera("Cam");
  MeshRenderer* m = MakeMesh("A", {0, 0, 0});
  m->texture = "textures/Splash";
  engine.Step(kFrame);
  RenderService& render = RenderService::Get();
  // This reference stays usable after the switch, which lets the test ask the old device whether
  // the texture is gone.
  RenderDevice& first = render.Device();
  const TextureHandle old = Frame().meshes[0].texture;
  ASSERT_GT(first.TextureSize(old).x, 0);
  const std::uint32_t generation = render.DeviceGeneration();

  NullRenderDevice other(640, 480);
  render.SetDevice(&other);
  EXPECT_EQ(first.TextureSize(old), glm::ivec2(0, 0)) << "destroyed on the device it was made on";
  EXPECT_NE(render.DeviceGeneration(), generation);
  // Real means set from outside: a null device passed in counts too.
  EXPECT_TRUE(render.HasRealDevice());
  engine.Step(kFrame);
  EXPECT_EQ(other.FrameCount(), 1);
  const TextureHandle again = Frame().meshes[0].texture;
  EXPECT_GT(other.TextureSize(again).x, 0) << "loaded again on the new device";
  EXPECT_EQ(other.Stats().meshDraws, 1);
  // The service is given only a pointer and the fixture's engine outlives this local device, so it
  // must be detached before the test ends. Detaching also releases the textures made on it.
  render.SetDevice(nullptr);
  EXPECT_FALSE(render.HasRealDevice());
  EXPECT_EQ(other.TextureSize(again), glm::ivec2(0, 0));
  EXPECT_TRUE(Frame().meshes.empty()) << "no handles of the old device are kept";
}

}  // namespace
}  // namespace fw
