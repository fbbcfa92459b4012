#pragma once
// A GPU texture (OpenGL ES 3.0), RGBA8. Owned by GlesRenderDevice; scene code uses
// TextureHandle instead. Every call needs the device's GL context to be current.
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace fw {

class Texture {
 public:
  Texture() = default;
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Uploads `image` (rows top first: v = 0 is the top row). False for an empty image
  // or one over the GPU's size limit.
  bool Create(const Image& image, const TextureOptions& options);
  // Storage without pixels, for render targets. Its rows are bottom first, so
  // FlipV() is true and samplers turn v round.
  bool CreateStorage(int width, int height);
  // New pixels; the size may change.
  bool Update(const Image& image);
  // Storage of the given size with undefined pixels (rows top first), filled later by
  // UpdateRegion. False for a size of 0 or over the GPU's limit.
  bool CreateBlank(int width, int height, const TextureOptions& options);
  // `pixels` at `origin` (top-left). False, nothing changed, when they do not fit.
  bool UpdateRegion(glm::ivec2 origin, const Image& pixels);
  void Release();

  unsigned int Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool FlipV() const { return flipV_; }

  static int MaxSize();

 private:
  void ApplyOptions();

  unsigned int id_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool flipV_ = false;
  TextureOptions options_;
};

}  // namespace fw
