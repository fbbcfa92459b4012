#pragma once
// OffscreenGpu: one 1280×720 offscreen window and GLES device per benchmark program,
// opened on first use and kept for the program's life (opening one per benchmark run
// would dominate what is measured). `device` is null when no GL driver opens; `error`
// then says why, for the benchmark to skip with.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesRenderDevice.h"

namespace fw::bench {

struct OffscreenGpu {
  std::unique_ptr<fw::Window> window;
  std::unique_ptr<fw::GlesRenderDevice> device;
  std::string error;

  static OffscreenGpu& Shared() {
    static OffscreenGpu gpu = [] {
      OffscreenGpu g;
      fw::Log::SetTerminal(false);
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      fw::WindowSettings settings;
      settings.width = 1280;
      settings.height = 720;
      settings.vsync = false;
      g.window = fw::Window::Open(settings, g.error);
      if (g.window) g.device = fw::GlesRenderDevice::Create(g.error);
      return g;
    }();
    return gpu;
  }
};

}  // namespace fw::bench
