#pragma once
// The OpenGL ES 3.0 renderer (GLSL ES 3.00). Draws on the GL context that is current
// when it is created (Window::Open makes one) and must only be used while that context
// is current on the calling thread.
//
// Per camera: clear, opaque meshes sorted by program, texture and mesh (then near to
// far), particles, transparent meshes far to near. Neighbouring meshes that share
// mesh, texture and flags go out as one instanced draw, with their matrices, colours
// and light masks in a per-camera instance buffer (no uniform change per mesh). Lighting is per pixel: ambient, one
// directional light and up to 8 point lights per mesh, then fog. The UI follows in one
// pass over the screen; its vertices go up in a single buffer per frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"

namespace fw {

class Texture;
class RenderTarget;

class GlesRenderDevice final : public RenderDevice {
 public:
  // Compiles the shaders and builds the built-in meshes, and reports the GPU's facts to
  // SystemInfo (cleared again when the device is destroyed). Returns nullptr with
  // `error` set when there is no usable GLES 3.0 context or a shader does not build.
  static std::unique_ptr<GlesRenderDevice> Create(std::string& error);
  ~GlesRenderDevice() override;

  const char* Name() const override { return "gles3"; }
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
  void Finish() override;

  // "OpenGL ES 3.2 Mesa …" and the GPU's name, for the log.
  const std::string& Version() const { return version_; }
  const std::string& Renderer() const { return renderer_; }

 private:
  struct GpuMesh;
  struct Programs;
  struct TextureSlot {
    std::unique_ptr<Texture> texture;
    bool ownedByTarget = false;  // the colour texture of targets_[target]
    std::uint32_t target = 0;
  };
  struct TargetSlot {
    std::unique_ptr<RenderTarget> target;
    TextureHandle texture;
  };

  GlesRenderDevice();
  bool Init(std::string& error);
  void DrawCamera(const FrameData& frame, const CameraView& camera);
  // Draws `list` run by run; its instance data starts at `firstInstance`.
  void DrawMeshes(const std::vector<QueuedMesh>& list, const std::vector<DrawRun>& runs, std::uint32_t firstInstance);
  void DrawParticles(const FrameData& frame, const CameraView& camera);
  void DrawLines(const FrameData& frame);
  void DrawUi(const FrameData& frame);
  void UseProgram(unsigned int program);
  // Binds a texture (none or dead = white); returns true when it is a render-target
  // texture (rows bottom first).
  bool BindTexture(TextureHandle texture, TextureHandle fallback);
  void BindMesh(std::uint32_t id);
  void SetCull(bool on);
  void SetBlend(int mode);  // 0 none, 1 alpha, 2 additive
  void SetDepthWrite(bool on);
  const Texture* LiveTexture(TextureHandle texture) const;
  bool IsTargetTexture(TextureHandle texture) const;

  glm::ivec2 screen_{1, 1};
  bool reportedInfo_ = false;  // this device's facts are in SystemInfo
  std::string version_;
  std::string renderer_;
  std::unique_ptr<Programs> programs_;
  std::vector<MeshRecord> meshes_;
  std::vector<std::unique_ptr<GpuMesh>> gpuMeshes_;
  std::vector<TextureSlot> textures_;
  std::vector<TargetSlot> targets_;
  MeshHandle builtin_[kPrimitiveMeshCount];
  TextureHandle white_;
  TextureHandle dot_;
  unsigned int dynamicVao_ = 0;
  unsigned int dynamicVbo_ = 0;
  unsigned int uiVao_ = 0;
  unsigned int uiVbo_ = 0;
  unsigned int instanceVbo_ = 0;
  std::vector<unsigned char> instanceBytes_;
  std::vector<unsigned char> lineBytes_;
  std::vector<unsigned char> particleBytes_;         // one camera's particle vertices
  std::vector<std::pair<int, int>> particleRanges_;  // per batch: first vertex, count

  RenderQueue queue_;
  std::vector<const CameraView*> cameras_;
  RenderStats stats_;

  // Current GL state, to skip redundant calls.
  unsigned int boundProgram_ = 0;
  unsigned int boundTexture_ = 0;
  std::uint32_t boundMesh_ = 0;
  int blend_ = -1;
  int cull_ = -1;
  int depthWrite_ = -1;
};

}  // namespace fw
