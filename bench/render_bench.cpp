// Frame cost of the GLES renderer on an offscreen 1280x720 window (SDL's offscreen
// driver; Mesa llvmpipe when there is no GPU), and of the headless device.
//
//   BM_UiFrame          200 quads (plain, pictures, fills) and 50 text labels
//   BM_RoomFrame        a room of 500 primitives lit by 8 point lights, with fog
//   BM_RoomWithUiFrame  both together, as in a mission
//   BM_NullRoomFrame    the room on the headless device (culling and sorting only)
//   BM_TextLayout       laying out one label (why labels cache their layout)
//   BM_UiTestScene      whole engine frames of scenes/UiTest.json with its UI topped up
//                       to 200 elements, 50 of them labels (scene components, UI pass,
//                       render service, GLES)
//   BM_UiTestRoom       whole engine frames of the scene's room grown to 500 primitives
//                       and 8 point lights, seen by the main camera only (UI and map
//                       camera off)
//
// Counters: draw_calls per frame, fps, allocs_per_frame (heap allocations of C++ code
// on the benchmark thread; the GL driver's own are not counted). Each frame ends with
// Present and a GPU finish, so the time is the whole frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/FrameAllocations.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Font.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderService.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace fw {
namespace {

// Measures drawing at two levels: hand-built frame data given straight to a render device, and
// whole engine steps of a loaded scene. The GPU benchmarks share one window and device, made on
// first use, and skip themselves when that setup failed. The direct ones fill a FrameData with a
// room, a HUD or both and loop over render, present and finish. The scene ones load a fresh
// engine, lend it the shared device, top the scene up to fixed counts and step it. The device has
// to be taken back from the render service at the end, because it outlives each engine.
struct Gpu {
  std::unique_ptr<Window> window;
  // Declared after the window so that it is destroyed first, while the window still exists.
  std::unique_ptr<GlesRenderDevice> device;
  std::string error;
};

// The setup runs once, on the first call. A failure is kept too: later callers get the same empty
// device and error text, with no second attempt.
Gpu& SharedGpu() {
  static Gpu gpu = [] {
    Gpu g;
    // The last argument 0 keeps a driver already chosen in the environment. This has to be set
    // before the window is opened, when SDL picks its video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    // With vsync on, Present could wait for a display refresh, and the times would show that wait
    // instead of the drawing.
    settings.vsync = false;
    g.window = Window::Open(settings, g.error);
    if (g.window) {
      g.device = GlesRenderDevice::Create(g.error);
      if (g.device) {
        const glm::ivec2 size = g.window->DrawableSize();
        g.device->SetScreenSize(size.x, size.y);
      }
    }
    return g;
  }();
  return gpu;
}

// Squares are 8 pixels wide, and those whose column and row add up to an odd number take the
// second colour. Pixel (9, 0) is in column 1, row 0, so it gets b; pixel (9, 9) adds up to 2 and
// stays a.
Image Checker(int n, Color32 a, Color32 b) {
  Image img = Image::Filled(n, n, a);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (((x / 8) + (y / 8)) % 2) img.Set(x, y, b);
  return img;
}

// A 40 × 12 × 40 room with 500 props in rows, 8 coloured lights under the ceiling.
void BuildRoom(RenderDevice& device, FrameData& frame) {
  // The fixed seed gives the same room on every run of a build. Lights and props draw from this
  // one sequence, so an extra draw anywhere changes all colours, sizes and turns after it.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  TextureOptions tiled;
  tiled.wrap = TextureWrap::Repeat;
  tiled.mipmaps = true;
  const TextureHandle floorTex = device.CreateTexture(Checker(64, {90, 90, 100, 255}, {60, 60, 70, 255}), tiled);
  const TextureHandle crateTex = device.CreateTexture(Checker(32, {200, 150, 90, 255}, {150, 100, 60, 255}), tiled);

  CameraView camera;
  camera.view = CameraMath::ViewMatrix({0, 5, -19},
                                       glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)));
  camera.fieldOfView = 60.0f;
  camera.farClip = 200.0f;
  frame.cameras.push_back(camera);

  frame.lighting.ambient = {0.15f, 0.15f, 0.18f};
  frame.lighting.sun.intensity = 0.4f;
  frame.lighting.fog.mode = FogMode::Linear;
  frame.lighting.fog.start = 20.0f;
  frame.lighting.fog.end = 80.0f;
  for (int i = 0; i < 8; ++i) {
    PointLightData l;
    // Four columns 10 m apart and two rows 20 m apart. Light 5 is in column 1, row 1, which puts
    // it at x = -5, z = 10.
    l.position = {-15.0f + (i % 4) * 10.0f, 8.0f, -10.0f + (i / 4) * 20.0f};
    l.color = {0.5f + 0.5f * unit(rng), 0.5f + 0.5f * unit(rng), 0.5f + 0.5f * unit(rng)};
    l.range = 18.0f;
    l.intensity = 1.5f;
    frame.lighting.pointLights.push_back(l);
  }

  auto add = [&](PrimitiveMesh kind, glm::mat4 model, glm::vec4 color, TextureHandle tex, glm::vec4 uv) {
    MeshDraw d;
    d.mesh = device.BuiltinMesh(kind);
    d.model = model;
    d.color = color;
    d.texture = tex;
    d.uvTransform = uv;
    frame.meshes.push_back(d);
  };
  const glm::mat4 I(1.0f);
  // The shell is a floor, a ceiling and three walls. The side at z = -20 stays open, just behind
  // the camera at z = -19.
  add(PrimitiveMesh::Plane, glm::scale(I, {4, 1, 4}), {1, 1, 1, 1}, floorTex, {8, 8, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {0, 12, 0}), {40, 0.5f, 40}), {0.7f, 0.7f, 0.7f, 1}, {}, {1, 1, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {0, 6, 20}), {40, 12, 0.5f}), {0.6f, 0.6f, 0.65f, 1}, {}, {1, 1, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {-20, 6, 0}), {0.5f, 12, 40}), {0.6f, 0.6f, 0.65f, 1}, {}, {1, 1, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {20, 6, 0}), {0.5f, 12, 40}), {0.6f, 0.6f, 0.65f, 1}, {}, {1, 1, 0, 0});
  const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder};
  // The five shell meshes count towards the 500, which leaves 495 props. A wall added above takes
  // the place of a prop, and the total stays the same.
  const int props = 500 - static_cast<int>(frame.meshes.size());
  for (int i = 0; i < props; ++i) {
    // Rows of 25, 1.5 m apart, with 1.7 m between rows. The last prop, 494, is in column 19 of row
    // 19, at x = 10.5, z = 17.3, still inside the walls.
    const float x = -18.0f + (i % 25) * 1.5f;
    const float z = -15.0f + (i / 25) * 1.7f;
    const PrimitiveMesh kind = kinds[i % 4];
    const float s = 0.5f + 0.4f * unit(rng);
    // Lifts each prop so that it stands on the floor: capsules and cylinders are twice as tall as
    // boxes and spheres at the same scale. With s = 0.8 a capsule's centre is at 0.8 and a box's
    // at 0.4.
    const float lift = (kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Cylinder) ? s : s * 0.5f;
    glm::mat4 m = glm::translate(I, {x, lift, z});
    // Each call multiplies on the right, so a vertex is scaled first, then turned, then moved. The
    // turn therefore spins the prop in place and does not swing it around the room's centre.
    m = glm::rotate(m, unit(rng) * 6.28f, glm::vec3(0, 1, 0));
    m = glm::scale(m, glm::vec3(s));
    // Boxes are the props with i divisible by 4, so the crate texture goes to every twelfth prop
    // (0, 12, 24 and so on), 42 in all. The others have an empty texture handle.
    const bool crate = kind == PrimitiveMesh::Box && i % 3 == 0;
    add(kind, m, {0.3f + 0.7f * unit(rng), 0.3f + 0.7f * unit(rng), 0.3f + 0.7f * unit(rng), 1}, crate ? crateTex : TextureHandle{},
        {1, 1, 0, 0});
  }
}

// HUD-like UI: 200 quads and 50 labels whose layouts are built once.
struct Hud {
  std::shared_ptr<Font> font;
  std::vector<TextLayout> labels;
  TextureHandle atlas;
  TextureHandle icon;
};

Hud BuildHud(RenderDevice& device) {
  Hud hud;
  hud.font = Font::Default();
  hud.icon = device.CreateTexture(Checker(64, {255, 255, 255, 255}, {200, 200, 255, 200}));
  // The atlas is asked for at the same pixel size, 20, as the layouts below; change the two
  // together, or the labels' glyphs will not match the texture they are drawn with.
  hud.atlas = hud.font->AtlasTexture(20, device);
  for (int i = 0; i < 50; ++i) {
    const ScreenRect rect{20.0f + (i % 5) * 250.0f, 20.0f + (i / 5) * 68.0f, 220.0f, 30.0f};
    hud.labels.push_back(TextLayout::Build(*hud.font, "Kills " + std::to_string(i * 37) + "/120", 20,
                                           TextAnchor::MiddleCenter, rect));
  }
  return hud;
}

void AddHud(const Hud& hud, UiMesh& ui) {
  for (int i = 0; i < 200; ++i) {
    // A grid of 20 columns and 10 rows that fits the 1280x720 window: quad 199 starts at (1207,
    // 640) and ends at (1263, 696).
    const ScreenRect r{10.0f + (i % 20) * 63.0f, 10.0f + (i / 20) * 70.0f, 56.0f, 56.0f};
    switch (i % 4) {
      case 0: ui.AddQuad(r, {20, 20, 30, 160}); break;
      case 1: ui.AddQuad(r, {255, 255, 255, 255}, hud.icon); break;
      case 2: ui.AddHorizontalFill(r, 0.7f, false, {200, 40, 40, 255}); break;
      case 3: ui.AddRadialFill(r, 0.6f, RadialOrigin::Top, false, {255, 255, 255, 255}, hud.icon); break;
    }
    // Every fourth quad is followed by a label, so quad 3 brings label 0 and quad 199 brings label
    // 49. Adding it here, not in a loop of its own, keeps the list switching between untextured
    // quads, the icon and the font atlas. The modulo needs at least one label.
    if (i % 4 == 3) {
      const TextLayout& label = hud.labels[i / 4 % hud.labels.size()];
      ui.AddText(label, hud.atlas, {255, 255, 255, 255});
    }
  }
}

void RunFrames(benchmark::State& state, Gpu& gpu, FrameData& frame, const Hud* hud) {
  bench::FrameAllocations allocations;
  for (auto _ : state) {
    // The UI is rebuilt inside the timing, as a game does each frame. Without the clear, the quads
    // of earlier frames would pile up and each frame would cost more than the last. With a null
    // hud the frame's UI is left alone.
    if (hud) {
      frame.ui.Clear();
      AddHud(*hud, frame.ui);
    }
    gpu.device->Render(frame);
    gpu.window->Present();
    // Waits for the GPU, so that its work is charged to this frame and does not spill into a later
    // one.
    gpu.device->Finish();
  }
  allocations.Report(state, "device frame");
  state.counters["draw_calls"] = gpu.device->Stats().drawCalls;
  // A rate counter is divided by the measured time: 300 iterations in 2 seconds show as 150.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Skipping only marks the run as failed and does not leave the benchmark function, so callers must
// return when this gives false.
bool NeedGpu(benchmark::State& state, Gpu& gpu) {
  if (gpu.device) return true;
  state.SkipWithError(("no GLES 3.0 offscreen context: " + gpu.error).c_str());
  return false;
}

void BM_UiFrame(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!NeedGpu(state, gpu)) return;
  FrameData frame;
  CameraView camera;
  frame.cameras.push_back(camera);
  const Hud hud = BuildHud(*gpu.device);
  RunFrames(state, gpu, frame, &hud);
  state.counters["ui_batches"] = gpu.device->Stats().uiDraws;
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoomFrame(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!NeedGpu(state, gpu)) return;
  FrameData frame;
  BuildRoom(*gpu.device, frame);
  RunFrames(state, gpu, frame, nullptr);
  state.counters["meshes_drawn"] = gpu.device->Stats().meshDraws;
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoomWithUiFrame(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!NeedGpu(state, gpu)) return;
  FrameData frame;
  BuildRoom(*gpu.device, frame);
  const Hud hud = BuildHud(*gpu.device);
  RunFrames(state, gpu, frame, &hud);
}
BENCHMARK(BM_RoomWithUiFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NullRoomFrame(benchmark::State& state) {
  // This device needs no window or GPU, so the benchmark still runs where the GLES ones are
  // skipped.
  NullRenderDevice device(1280, 720);
  FrameData frame;
  BuildRoom(device, frame);
  bench::FrameAllocations allocations;
  for (auto _ : state) device.Render(frame);
  allocations.Report(state, "BM_NullRoomFrame");
  state.counters["draw_calls"] = device.Stats().drawCalls;
}
BENCHMARK(BM_NullRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_TextLayout(benchmark::State& state) {
  std::shared_ptr<Font> font = Font::Default();
  // Asks for the size 20 atlas ahead of the loop, so that preparing it is not counted as layout.
  font->Atlas(20);
  for (auto _ : state) {
    TextLayout t = TextLayout::Build(*font, "MISSION COMPLETED  Kills 12/20", 20, TextAnchor::MiddleCenter,
                                     ScreenRect{0, 0, 400, 40});
    benchmark::DoNotOptimize(t.Glyphs().data());
  }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

// The first label at a size no label used before, on the GPU: the atlas laid out, the
// label's glyphs rasterised and the texture made. This is what a screen pays, once per
// font size, in the frame it first shows; argument: the pixel size.
void BM_FirstLabelAtNewSize(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!gpu.device) return state.SkipWithError(gpu.error.c_str());
  const std::string path = Font::FindDefaultPath(false);
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // A new font per iteration, because a font that had already served this size would no longer
    // show the first-use cost. Reading the file is kept out of the timing.
    std::shared_ptr<Font> font = Font::Load(path);
    state.ResumeTiming();
    TextLayout t = TextLayout::Build(*font, "CAMPAIGN 12%", size, TextAnchor::MiddleCenter, ScreenRect{0, 0, 600, 80});
    benchmark::DoNotOptimize(font->AtlasTexture(size, *gpu.device));
    gpu.device->Finish();
    state.PauseTiming();
    // Gives this iteration's textures back while the font is still there to do it; otherwise they
    // would gather on the shared device from one iteration to the next.
    font->ReleaseTextures(*gpu.device);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLabelAtNewSize)->Arg(24)->Arg(52)->Unit(benchmark::kMicrosecond);

// The UI test scene on the shared GPU, loaded into a fresh engine.
struct SceneRun {
  std::unique_ptr<Engine> engine;
  // Set only when the scene is loaded and the device attached. While it is false the benchmark has
  // already been marked as skipped, and the caller just returns.
  bool ok = false;
};

SceneRun LoadUiTestScene(benchmark::State& state, Gpu& gpu) {
  SceneRun run;
  Log::SetTerminal(false);
  Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  run.engine = std::make_unique<Engine>();
  int index = -1;
  // The scene is looked up by path, so its place in the build list may change without breaking the
  // benchmark.
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    if (SceneManager::ScenePath(i) == "scenes/UiTest.json") index = i;
  if (index < 0) {
    state.SkipWithError("scenes/UiTest.json is not in assets/build.json");
    return run;
  }
  run.engine->LoadSceneNow(index);
  RenderService& render = RenderService::Get();
  // The service gets a plain pointer and the device stays owned by the shared Gpu. RunEngineFrames
  // detaches it again.
  render.SetDevice(gpu.device.get());
  const glm::ivec2 size = gpu.window->DrawableSize();
  render.SetScreenSize(size.x, size.y);
  run.ok = true;
  return run;
}

void RunEngineFrames(benchmark::State& state, Gpu& gpu, Engine& engine) {
  for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60.0f);  // textures and atlases uploaded
  // Drains the GPU work of the warm-up steps, which would otherwise be billed to the first timed
  // frame.
  gpu.device->Finish();
  bench::FrameAllocations allocations;
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
    gpu.window->Present();
    gpu.device->Finish();
  }
  allocations.Report(state, "engine frame");
  // This is a reference into the service, so the counters copy its values before the device is
  // detached below.
  const RenderStats& stats = RenderService::Get().Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["ui_draws"] = stats.uiDraws;
  state.counters["meshes_drawn"] = stats.meshDraws;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  RenderService::Get().SetDevice(nullptr);
}

GameObject* UiElement(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size) {
  GameObject* g = GameObject::Create(name, parent);
  g->set_layer(5);
  g->AddComponent<ui::RectTransform>()->Place({0, 0}, position, size);
  return g;
}

void BM_UiTestScene(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!NeedGpu(state, gpu)) return;
  SceneRun run = LoadUiTestScene(state, gpu);
  if (!run.ok) return;
  // Top the scene's UI up to 200 elements, 50 of them labels, in a HUD-like grid over
  // the 3D view.
  constexpr int kElements = 200, kLabels = 50;
  const auto graphics = GameObject::FindObjectsOfType<ui::Graphic>();
  int labels = static_cast<int>(GameObject::FindObjectsOfType<ui::Text>().size());
  // Text is itself a Graphic, so the labels are subtracted to avoid counting them twice. A scene
  // with 12 graphics, 5 of them texts, has 7 images, and the loops below add 45 labels and 143
  // tiles.
  int images = static_cast<int>(graphics.size()) - labels;
  Transform* canvas = GameObject::Find("Canvas")->transform();
  GameObject* grid = UiElement("Grid", canvas, {380, 10}, {880, 430});
  // Here i numbers only the added labels, for names and grid cells, while labels carries the
  // total. A scene that already has 50 gets none.
  for (int i = 0; labels < kLabels; ++i, ++labels) {
    GameObject* g = UiElement("Label" + std::to_string(i), grid->transform(), {(i % 4) * 220.0f, 300.0f + (i / 4) * 11.0f},
                              {210, 22});
    auto* t = g->AddComponent<ui::Text>();
    t->set_text("Kills " + std::to_string(i * 7) + "/120");
    t->fontSize = 16;
  }
  for (int i = 0; images + labels < kElements; ++i, ++images) {
    // At most 150 tiles are needed once there are 50 labels, which makes six rows of 25. The last
    // would start at (840, 175) and end at (870, 205), above the labels, which begin at y = 300.
    GameObject* g = UiElement("Tile" + std::to_string(i), grid->transform(), {(i % 25) * 35.0f, (i / 25) * 35.0f}, {30, 30});
    auto* img = g->AddComponent<ui::Image>();
    img->color = {0.2f + 0.003f * i, 0.5f, 0.9f - 0.003f * i, 0.8f};
    // Tiles cycle through plain, radial fill and sprite, so the UI pass meets all three kinds.
    if (i % 3 == 1) {
      img->fillMethod = ui::Image::FillMethod::Radial360;
      img->set_fillAmount(0.65f);
    } else if (i % 3 == 2) {
      img->sprite = "textures/Episodes/0";
    }
  }
  state.counters["ui_elements"] = static_cast<double>(GameObject::FindObjectsOfType<ui::Graphic>().size());
  state.counters["labels"] = static_cast<double>(GameObject::FindObjectsOfType<ui::Text>().size());
  RunEngineFrames(state, gpu, *run.engine);
}
BENCHMARK(BM_UiTestScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UiTestRoom(benchmark::State& state) {
  Gpu& gpu = SharedGpu();
  if (!NeedGpu(state, gpu)) return;
  SceneRun run = LoadUiTestScene(state, gpu);
  if (!run.ok) return;
  GameObject::Find("Canvas")->SetActive(false);
  GameObject::Find("Map Camera")->SetActive(false);  // one view of the room
  // Rows of props on the floor up to 500 mesh renderers, and 8 point lights.
  constexpr int kPrimitives = 500, kLights = 8;
  Transform* room = GameObject::Find("Room")->transform();
  const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder};
  int meshes = static_cast<int>(GameObject::FindObjectsOfType<MeshRenderer>().size());
  for (int i = 0; meshes < kPrimitives; ++i, ++meshes) {
    GameObject* g = GameObject::Create("Prop" + std::to_string(i), room);
    const PrimitiveMesh kind = kinds[i % 4];
    const float s = 0.35f;
    const bool tall = kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Cylinder;
    // Rows of 26, so prop 27 is in column 1 of row 1, at x = -8.3, z = -2.35. The height follows
    // the same rule as in BuildRoom: 0.35 for capsules and cylinders, 0.175 for the rest.
    g->transform()->localPosition = {-9.0f + (i % 26) * 0.7f, tall ? s : s * 0.5f, -3.0f + (i / 26) * 0.65f};
    g->transform()->localScale = glm::vec3(s);
    // The turn comes from the index instead of a random generator, so each run draws the same
    // room; prop 10 is turned by 170 degrees.
    g->transform()->set_localEulerAngles({0.0f, i * 17.0f, 0.0f});
    auto* m = g->AddComponent<MeshRenderer>();
    m->primitive = kind;
    m->color = {0.3f + (i % 7) * 0.1f, 0.4f + (i % 5) * 0.1f, 0.9f - (i % 6) * 0.1f, 1.0f};
  }
  int lights = 0;
  // Only point lights count towards the eight; lights of another type stay in the scene on top of
  // them.
  for (Light* l : GameObject::FindObjectsOfType<Light>()) lights += l->type == Light::Type::Point ? 1 : 0;
  for (int i = 0; lights < kLights; ++i, ++lights) {
    GameObject* g = GameObject::Create("ExtraLamp" + std::to_string(i), room);
    g->transform()->localPosition = {-6.0f + i * 4.0f, 2.5f, -1.0f + (i % 2) * 6.0f};
    auto* l = g->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->color = {0.6f + 0.1f * i, 0.8f, 1.0f - 0.1f * i, 1.0f};
    l->range = 7.0f;
    l->intensity = 1.2f;
  }
  state.counters["primitives"] = static_cast<double>(GameObject::FindObjectsOfType<MeshRenderer>().size());
  state.counters["point_lights"] = lights;
  RunEngineFrames(state, gpu, *run.engine);
}
BENCHMARK(BM_UiTestRoom)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fw

BENCHMARK_MAIN();
