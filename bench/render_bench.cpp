// Frame cost of the GLES renderer on an offscreen 1280x720 window (SDL's offscreen
// driver; Mesa llvmpipe when there is no GPU), and of the headless device.
//
//   BM_UiFrame          200 quads (plain, pictures, fills) and 50 text labels
//   BM_RoomFrame        a room of 500 primitives lit by 8 point lights, with fog
//   BM_RoomWithUiFrame  both together, as in a mission
//   BM_NullRoomFrame    the room on the headless device (culling and sorting only)
//   BM_TextLayout       laying out one label (why labels cache their layout)
//
// Counters: draw_calls per frame, fps. Each frame ends with Present and a GPU finish,
// so the time is the whole frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Font.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/TextLayout.h"

namespace fw {
namespace {

struct Gpu {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlesRenderDevice> device;
  std::string error;
};

Gpu& SharedGpu() {
  static Gpu gpu = [] {
    Gpu g;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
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

Image Checker(int n, Color32 a, Color32 b) {
  Image img = Image::Filled(n, n, a);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (((x / 8) + (y / 8)) % 2) img.Set(x, y, b);
  return img;
}

// A 40 × 12 × 40 room with 500 props in rows, 8 coloured lights under the ceiling.
void BuildRoom(RenderDevice& device, FrameData& frame) {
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
  add(PrimitiveMesh::Plane, glm::scale(I, {4, 1, 4}), {1, 1, 1, 1}, floorTex, {8, 8, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {0, 12, 0}), {40, 0.5f, 40}), {0.7f, 0.7f, 0.7f, 1}, {}, {1, 1, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {0, 6, 20}), {40, 12, 0.5f}), {0.6f, 0.6f, 0.65f, 1}, {}, {1, 1, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {-20, 6, 0}), {0.5f, 12, 40}), {0.6f, 0.6f, 0.65f, 1}, {}, {1, 1, 0, 0});
  add(PrimitiveMesh::Box, glm::scale(glm::translate(I, {20, 6, 0}), {0.5f, 12, 40}), {0.6f, 0.6f, 0.65f, 1}, {}, {1, 1, 0, 0});
  const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder};
  const int props = 500 - static_cast<int>(frame.meshes.size());
  for (int i = 0; i < props; ++i) {
    const float x = -18.0f + (i % 25) * 1.5f;
    const float z = -15.0f + (i / 25) * 1.7f;
    const PrimitiveMesh kind = kinds[i % 4];
    const float s = 0.5f + 0.4f * unit(rng);
    const float lift = (kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Cylinder) ? s : s * 0.5f;
    glm::mat4 m = glm::translate(I, {x, lift, z});
    m = glm::rotate(m, unit(rng) * 6.28f, glm::vec3(0, 1, 0));
    m = glm::scale(m, glm::vec3(s));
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
    const ScreenRect r{10.0f + (i % 20) * 63.0f, 10.0f + (i / 20) * 70.0f, 56.0f, 56.0f};
    switch (i % 4) {
      case 0: ui.AddQuad(r, {20, 20, 30, 160}); break;
      case 1: ui.AddQuad(r, {255, 255, 255, 255}, hud.icon); break;
      case 2: ui.AddHorizontalFill(r, 0.7f, false, {200, 40, 40, 255}); break;
      case 3: ui.AddRadialFill(r, 0.6f, RadialOrigin::Top, false, {255, 255, 255, 255}, hud.icon); break;
    }
    if (i % 4 == 3) {
      const TextLayout& label = hud.labels[i / 4 % hud.labels.size()];
      ui.AddText(label, hud.atlas, {255, 255, 255, 255});
    }
  }
}

void RunFrames(benchmark::State& state, Gpu& gpu, FrameData& frame, const Hud* hud) {
  for (auto _ : state) {
    if (hud) {
      frame.ui.Clear();
      AddHud(*hud, frame.ui);
    }
    gpu.device->Render(frame);
    gpu.window->Present();
    gpu.device->Finish();
  }
  state.counters["draw_calls"] = gpu.device->Stats().drawCalls;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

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
  NullRenderDevice device(1280, 720);
  FrameData frame;
  BuildRoom(device, frame);
  for (auto _ : state) device.Render(frame);
  state.counters["draw_calls"] = device.Stats().drawCalls;
}
BENCHMARK(BM_NullRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_TextLayout(benchmark::State& state) {
  std::shared_ptr<Font> font = Font::Default();
  font->Atlas(20);
  for (auto _ : state) {
    TextLayout t = TextLayout::Build(*font, "MISSION COMPLETED  Kills 12/20", 20, TextAnchor::MiddleCenter,
                                     ScreenRect{0, 0, 400, 40});
    benchmark::DoNotOptimize(t.Glyphs().data());
  }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fw

BENCHMARK_MAIN();
