#pragma once
// RenderService: draws the scene of the running engine. Each frame, in the render
// phase after the UI has built its mesh, it gathers the enabled cameras, lights, mesh
// renderers and particle systems of the loaded scenes, the scene's RenderSettings
// (ambient light, fog) and the overlay's mesh (the UI: IUiOverlay, which the UI service
// hands over with SetOverlay) into one FrameData and hands it to the render device.
// Earlier in the frame (update phase) it gives each render-to-picture camera's picture
// to the component that shows it (ICameraPicture: a UI RawImage).
//
// The device is a NullRenderDevice the service owns until the program (or a test)
// sets a real one with SetDevice. The null device draws nothing but counts what would
// be drawn (Stats), so headless tests can check the picture's contents by numbers.
// With the null device the UI gets no device (its pictures stay unloaded, as in every
// headless run), so UI batch counts may differ from a GPU run; scene counts do not.
//
// Components add themselves while enabled and active (OnEnable / OnDisable); the
// service never owns them. Textures named by mesh renderers and particle systems and
// the pictures of render-to-picture cameras are made on the current device and
// released when the device changes or the service goes away.
//
// The static functions act on the current engine's service (made on first use).
// Main thread only; the device must stay alive while it is set (set null first).
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EngineService.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderDevice.h"

namespace fw {

class Camera;
class DebugLineSource;
class IUiOverlay;
class Light;
class MeshRenderer;
class NullRenderDevice;
class ParticleSystem;
class RenderSettings;

class RenderService final : public EngineService {
 public:
  // After the UI service (which builds its mesh in the same phase) and the others.
  static constexpr int kOrder = ServiceOrder::kRender;

  RenderService();
  ~RenderService() override;

  // The current engine's service, made on first use.
  static RenderService& Get();
  // Null when the current engine has none (or there is no engine).
  static RenderService* Find();

  // Device -----------------------------------------------------------------------
  // Draws on `device` from the next render on (null: back to the service's own null
  // device). Also hands a real device to the overlay (null for the null device). The
  // resources made on the previous device are destroyed on it first.
  void SetDevice(RenderDevice* device);
  RenderDevice& Device() { return *device_; }
  bool HasRealDevice() const { return realDevice_; }
  // Changes with every SetDevice: handles cached by components are valid while it
  // stays the same.
  std::uint32_t DeviceGeneration() const { return generation_; }
  // The drawable size in pixels, for the device and the overlay.
  void SetScreenSize(int width, int height);
  // On the null device: the overlay's (the UI's) size, which the pretend screen follows.
  glm::ivec2 ScreenSize() const;

  // What the last render drew (counts per frame) and the frame it drew.
  const RenderStats& Stats() const { return device_->Stats(); }
  const FrameData& LastFrame() const { return frame_; }
  // Frames rendered by this service.
  std::uint64_t RenderedFrames() const { return rendered_; }

  // Gathers and draws the scene as it stands, outside the frame loop (screenshots of
  // the current state in tests and tools). The UI mesh is rebuilt first.
  void RenderNow();

  // For the scene components ----------------------------------------------------------
  void Add(Camera* c) { AddTo(cameras_, c); }
  void Remove(Camera* c);
  void Add(Light* l) { AddTo(lights_, l); }
  void Remove(Light* l) { RemoveFrom(lights_, l); }
  void Add(MeshRenderer* m) { AddTo(meshes_, m); }
  void Remove(MeshRenderer* m) { RemoveFrom(meshes_, m); }
  void Add(ParticleSystem* p) { AddTo(particles_, p); }
  void Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
  void Add(RenderSettings* s) { AddTo(settings_, s); }
  void Remove(RenderSettings* s) { RemoveFrom(settings_, s); }

  // Sources of debug lines, asked at every gather (DebugLineSource.h). A source must
  // remove itself before it goes.
  void AddLineSource(DebugLineSource* s) { AddTo(lineSources_, s); }
  // The UI drawn over the cameras (null: none); it must stay alive while set (set null
  // first). A real device and its drawable size are handed to it at once.
  void SetOverlay(IUiOverlay* overlay);
  IUiOverlay* Overlay() const { return overlay_; }
  void RemoveLineSource(DebugLineSource* s) { RemoveFrom(lineSources_, s); }

  // Enabled cameras, in the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshes_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
  // The first enabled RenderSettings, or null (then the defaults of LightingData).
  RenderSettings* ActiveSettings() const { return settings_.empty() ? nullptr : settings_.front(); }

  // The picture at an asset path for meshes and particles (repeating, mipmapped;
  // ".png"/".jpg" is tried when the path has no extension). Loaded once per path and
  // device; a missing or broken file logs one error naming the path and draws as the
  // device's magenta placeholder. None for "".
  TextureHandle Texture(const std::string& assetPath);
  // The render target of a render-to-picture camera at `size` pixels, made (or
  // remade at a new size) on the current device. ReleaseTarget destroys it.
  RenderTargetHandle TargetFor(const Camera* camera, glm::ivec2 size);
  void ReleaseTarget(const Camera* camera);

  // Update phase: hands each render-to-picture camera's picture to its RawImage, so the
  // UI built later in the frame shows the picture drawn in the same frame.
  void Update() override;
  void Render() override;
  int Order() const override { return kOrder; }

 private:
  struct TargetEntry {
    RenderTargetHandle handle;
    glm::ivec2 size{0};
  };
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
  void Gather();
  void ShowCameraPictures();
  void ReleaseResources();

  std::unique_ptr<NullRenderDevice> ownNull_;
  RenderDevice* device_ = nullptr;
  bool realDevice_ = false;
  std::uint32_t generation_ = 1;
  FrameData frame_;
  std::vector<ParticleBatch> spareBatches_;  // batches (and their memory) no system used last frame
  std::uint64_t rendered_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleSystem*> particles_;
  std::vector<RenderSettings*> settings_;
  std::vector<DebugLineSource*> lineSources_;
  IUiOverlay* overlay_ = nullptr;
  bool sizeTold_ = false;  // SetScreenSize was called: an overlay set later is told the size
  std::map<std::string, TextureHandle> textures_;
  std::map<const Camera*, TargetEntry> targets_;
};

}  // namespace fw
