#pragma once
// The headless renderer: no GPU and no window. It keeps the same handles and does the
// same culling and sorting as the GPU backend, and reports in Stats() what a frame
// would draw, so headless runs and tests see the same counts.
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"

namespace fw {

class NullRenderDevice final : public RenderDevice {
 public:
  // `width` × `height` is the pretend screen size.
  explicit NullRenderDevice(int width = 1280, int height = 720);

  const char* Name() const override { return "null"; }
  void SetScreenSize(int width, int height) override;
  glm::ivec2 ScreenSize() const override { return screen_; }

  MeshHandle CreateMesh(const MeshData& data) override;
  void DestroyMesh(MeshHandle mesh) override;
  MeshHandle BuiltinMesh(PrimitiveMesh kind) const override;
  MeshBounds Bounds(MeshHandle mesh) const override;

  TextureHandle CreateTexture(const Image& image, const TextureOptions& options = {}) override;
  void UpdateTexture(TextureHandle texture, const Image& image) override;
  TextureHandle CreateBlankTexture(glm::ivec2 size, const TextureOptions& options) override;
  void UpdateTextureRegion(TextureHandle texture, glm::ivec2 origin, const Image& pixels) override;
  void DestroyTexture(TextureHandle texture) override;
  glm::ivec2 TextureSize(TextureHandle texture) const override;

  RenderTargetHandle CreateRenderTarget(int width, int height) override;
  void DestroyRenderTarget(RenderTargetHandle target) override;
  TextureHandle RenderTargetTexture(RenderTargetHandle target) const override;
  glm::ivec2 RenderTargetSize(RenderTargetHandle target) const override;

  void Render(const FrameData& frame) override;
  const RenderStats& Stats() const override { return stats_; }
  bool ReadPixels(Image& out, RenderTargetHandle target = {}) override;
  void Finish() override {}

  // Frames rendered so far.
  int FrameCount() const { return frames_; }

 private:
  struct TextureRecord {
    bool alive = false;
    bool ownedByTarget = false;
    glm::ivec2 size{0};
  };
  struct TargetRecord {
    bool alive = false;
    glm::ivec2 size{0};
    TextureHandle texture;
  };

  glm::ivec2 screen_;
  std::vector<MeshRecord> meshes_;
  std::vector<TextureRecord> textures_;
  std::vector<TargetRecord> targets_;
  MeshHandle builtin_[kPrimitiveMeshCount];
  RenderQueue queue_;
  std::vector<const CameraView*> cameras_;
  RenderStats stats_;
  int frames_ = 0;
};

}  // namespace fw
