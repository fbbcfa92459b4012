#pragma once
// A GPU render target (OpenGL ES 3.0 framebuffer): an RGBA8 colour texture and a
// 24-bit depth buffer. Owned by GlesRenderDevice; scene code uses RenderTargetHandle.
// Every call needs the device's GL context to be current.
#include <string>

#include "engine/render/Texture.h"

namespace fw {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  bool Create(int width, int height, std::string& error);
  void Release();

  unsigned int Framebuffer() const { return framebuffer_; }
  Texture& Color() { return color_; }
  const Texture& Color() const { return color_; }
  int Width() const { return color_.Width(); }
  int Height() const { return color_.Height(); }

 private:
  unsigned int framebuffer_ = 0;
  unsigned int depth_ = 0;
  Texture color_;
};

}  // namespace fw
