#pragma once
// The renderer interface. Two backends implement it:
//   NullRenderDevice  headless: no GPU, counts what a frame would draw.
//   GlesRenderDevice  OpenGL ES 3.0 on the window's context.
//
// Use: create meshes and textures once (handles in RenderHandles.h), fill a FrameData
// every frame and call Render(frame); then the window presents the picture. All calls
// are main-thread only. Resources live until destroyed or until the device is
// destroyed; destroying a handle twice, or one of another device, is ignored.
#include <cstdint>
#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/FrameData.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderHandles.h"

namespace fw {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool mipmaps = false;  // smoother when shown small on meshes; costs a third more memory
};

// What the last Render drew. Counts are per frame, over all cameras.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;      // meshBatches + particleDraws + uiDraws
  int meshDraws = 0;      // meshes drawn
  int meshBatches = 0;    // draw calls for them: one per run of meshes sharing mesh, texture and flags
  int particleDraws = 0;  // one per visible particle batch per camera
  int uiDraws = 0;        // one per non-empty UI batch
  int culledMeshes = 0;   // skipped: outside the view or not in the camera's mask
  int coveredCameras = 0;  // screen cameras skipped: an opaque UI quad covered the screen (UiMesh)
  int particles = 0;
  int debugLines = 0;  // debug lines drawn, summed over cameras
  std::int64_t triangles = 0;
  // GPU state changes (GlesRenderDevice only; 0 for the null device).
  int programBinds = 0;
  int textureBinds = 0;
  int meshBinds = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // "null" or "gles3".
  virtual const char* Name() const = 0;

  // Size of the screen (the window's drawable area) in pixels. The window owner sets it
  // at start and on every resize; cameras and the UI use it from the next Render.
  virtual void SetScreenSize(int width, int height) = 0;
  virtual glm::ivec2 ScreenSize() const = 0;

  // Meshes. CreateMesh copies the arrays; an empty or malformed mesh (index out of
  // range) logs an error and gives none.
  virtual MeshHandle CreateMesh(const MeshData& data) = 0;
  virtual void DestroyMesh(MeshHandle mesh) = 0;
  virtual MeshHandle BuiltinMesh(PrimitiveMesh kind) const = 0;
  // Bounds of a live mesh; zero bounds for none.
  virtual MeshBounds Bounds(MeshHandle mesh) const = 0;

  // Textures. CreateTexture copies the pixels; an empty image, or one larger than the
  // GPU allows, logs an error and gives a magenta placeholder.
  virtual TextureHandle CreateTexture(const Image& image, const TextureOptions& options = {}) = 0;
  // Replaces the pixels (the size may change). Ignored for render-target textures.
  virtual void UpdateTexture(TextureHandle texture, const Image& image) = 0;
  // A texture of `size` whose pixels are undefined until UpdateTextureRegion writes
  // them, for pictures filled a part at a time. None when the size is not usable.
  virtual TextureHandle CreateBlankTexture(glm::ivec2 size, const TextureOptions& options = {}) = 0;
  // New pixels for part of a texture: `pixels` go at `origin` (top-left, rows top
  // first). Logs an error and changes nothing when they do not fit.
  virtual void UpdateTextureRegion(TextureHandle texture, glm::ivec2 origin, const Image& pixels) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;
  virtual glm::ivec2 TextureSize(TextureHandle texture) const = 0;

  // Loads a PNG or JPEG file (ImageLimits::Asset). A missing or broken file logs an
  // error naming the path and gives a magenta placeholder texture; never none.
  TextureHandle LoadTexture(const std::string& path, const TextureOptions& options = {});
  // Same for picture bytes from elsewhere (ImageLimits::Downloaded by default); `name`
  // is used in the error message.
  TextureHandle LoadTextureFromMemory(std::span<const std::uint8_t> bytes, const std::string& name,
                                      const TextureOptions& options = {},
                                      ImageLimits limits = ImageLimits::Downloaded());

  // Render targets: an off-screen picture with depth that a camera draws into
  // (CameraView::target) and whose colour texture meshes and UI can show.
  // Sizes are clamped to 1..4096.
  virtual RenderTargetHandle CreateRenderTarget(int width, int height) = 0;
  virtual void DestroyRenderTarget(RenderTargetHandle target) = 0;
  // The colour texture; destroyed with the target (DestroyTexture on it is ignored).
  virtual TextureHandle RenderTargetTexture(RenderTargetHandle target) const = 0;
  virtual glm::ivec2 RenderTargetSize(RenderTargetHandle target) const = 0;

  // Draws one frame. Handles that are none or destroyed are skipped (a destroyed
  // texture draws as white).
  virtual void Render(const FrameData& frame) = 0;
  virtual const RenderStats& Stats() const = 0;

  // Reads the screen (or a render target) as it is now: call after Render and before
  // the window presents the frame. Rows come top first. False (and `out` untouched)
  // when the device has no pixels (null device) or the target is unknown.
  virtual bool ReadPixels(Image& out, RenderTargetHandle target = {}) = 0;
  // ReadPixels, then writes the picture as a PNG file. False with `error` set when
  // there are no pixels or the file cannot be written.
  bool SaveScreenshot(const std::string& path, std::string& error, RenderTargetHandle target = {});
  // Blocks until the GPU has finished all submitted work (benchmarks, read-back).
  virtual void Finish() = 0;
};

}  // namespace fw
