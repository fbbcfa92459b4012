#pragma once
// The description of one frame that scene code hands to RenderDevice::Render.
//
// Section index
//   1. Cameras      CameraView, ViewportRect, ClearMode, ProjectionMode
//   2. Lighting     LightingData, DirectionalLightData, PointLightData, FogData
//   3. Meshes       MeshDraw
//   4. Particles    Particle, ParticleBatch
//   5. UI           UiMesh (UiMesh.h)
//   6. Debug lines  DebugLine
//   7. FrameData    all of the above
//
// Everything is plain data, rebuilt (or updated in place) every frame by the scene's
// camera, light, mesh renderer, particle system and UI components. The device reads it
// during Render and keeps no pointer into it afterwards.
//
// Space: +x right, +y up, +z forward (left-handed). World units are metres; angles
// are degrees; colours are linear 0..1 floats unless the type says otherwise.
//
// Frame order: cameras are drawn in ascending `depth` (equal depths keep their list
// order). Each camera clears, then draws the opaque meshes it sees (sorted to keep state
// changes low), then particles and transparent meshes back to front. After the last
// camera the UI is drawn over the whole screen.
//
// Example (one camera, a lit red box, a HUD label):
//
//   FrameData frame;                                   // kept and reused every frame
//   frame.Clear();
//   CameraView& cam = frame.cameras.emplace_back();
//   cam.view = CameraMath::ViewMatrix(cameraPosition, cameraRotation);
//   MeshDraw& box = frame.meshes.emplace_back();
//   box.mesh = device.BuiltinMesh(PrimitiveMesh::Box);
//   box.model = objectWorldMatrix;
//   box.color = {1, 0, 0, 1};
//   frame.lighting.pointLights.push_back({.position = {0, 3, 0}, .range = 8});
//   frame.ui.AddText(cachedLayout, font->AtlasTexture(24, device), {255, 255, 255, 255});
//   device.Render(frame);
//   window.Present();
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderHandles.h"
#include "engine/render/UiMesh.h"

namespace fw {

// ---------------------------------------------------------------------------
// 1. Cameras

// Part of the screen (or render target) a camera draws into, as fractions of its
// size: origin at the bottom-left corner, (0, 0, 1, 1) is all of it.
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
  bool operator==(const ViewportRect&) const = default;
};

enum class ClearMode {
  ColorAndDepth,  // fill the viewport with clearColor, reset depth
  DepthOnly,      // keep earlier pixels (draw on top of a previous camera), reset depth
  None,           // keep colour and depth
};

enum class ProjectionMode { Perspective, Orthographic };

struct CameraView {
  // Draw order among cameras: lower first.
  float depth = 0.0f;
  // World → view transform: the inverse of the camera's world matrix (CameraMath::ViewMatrix).
  // In view space the camera looks along +z with +y up.
  glm::mat4 view{1.0f};

  ProjectionMode projection = ProjectionMode::Perspective;
  // Vertical field of view in degrees. It is kept for every aspect ratio: a wider
  // viewport sees more to the sides, never less above and below.
  float fieldOfView = 60.0f;
  // Half the visible height in world units, for orthographic cameras.
  float orthographicSize = 5.0f;
  float nearClip = 0.3f;  // world units, > 0
  float farClip = 1000.0f;

  ViewportRect viewport;
  ClearMode clear = ClearMode::ColorAndDepth;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};

  // When set, the camera draws into this render target instead of the screen; its
  // texture (RenderDevice::RenderTargetTexture) can then be shown by meshes or the UI
  // in the same frame by cameras and UI drawn later.
  RenderTargetHandle target;
  // Bit i set: the camera sees draws whose `layer` is i.
  std::uint32_t cullingMask = 0xFFFFFFFFu;
};

// ---------------------------------------------------------------------------
// 2. Lighting (shared by all cameras of the frame)

struct DirectionalLightData {
  bool enabled = true;
  // The direction the light travels in (world space, need not be unit length): the
  // default shines down and forward.
  glm::vec3 direction{0.3f, -1.0f, 0.4f};
  glm::vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
};

// A light that shines in all directions from `position` and fades smoothly to nothing
// at `range` (brightness × (1 − d²/range²)²). Any number may be listed; disabled ones
// are skipped. Each camera uses the lights whose range reaches into its view (the 32
// nearest when there are more), and each mesh is lit by at most kMaxPointLights of
// those: the nearest whose range reaches it. Per-pixel cost grows with the number of
// lights reaching a mesh.
struct PointLightData {
  bool enabled = true;
  glm::vec3 position{0.0f};
  glm::vec3 color{1.0f};
  float range = 10.0f;  // world units
  float intensity = 1.0f;
};
inline constexpr int kMaxPointLights = 8;

enum class FogMode {
  None,
  Linear,              // none before `start`, full at `end` (distances from the camera)
  Exponential,         // factor exp(−density · d)
  ExponentialSquared,  // factor exp(−(density · d)²)
};

struct FogData {
  FogMode mode = FogMode::None;
  glm::vec3 color{0.5f, 0.5f, 0.5f};
  float start = 0.0f;
  float end = 300.0f;
  float density = 0.01f;
};

struct LightingData {
  glm::vec3 ambient{0.2f, 0.2f, 0.22f};  // added to every lit surface
  DirectionalLightData sun;
  std::vector<PointLightData> pointLights;
  FogData fog;
};

// ---------------------------------------------------------------------------
// 3. Meshes

struct MeshDraw {
  MeshHandle mesh;              // a built-in mesh or one from CreateMesh
  glm::mat4 model{1.0f};        // mesh space → world
  glm::vec4 color{1.0f};        // base colour × texture × vertex colour
  TextureHandle texture;        // none = white
  glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // uv × (x, y) + (z, w): tiling, offset
  bool unlit = false;           // base colour only: no lights, but fog still applies
  // Alpha-blended: drawn after the opaque meshes, back to front, without depth writes.
  bool transparent = false;
  bool doubleSided = false;     // draw back faces too
  std::uint32_t layer = 0;      // 0..31, matched against CameraView::cullingMask
};

// ---------------------------------------------------------------------------
// 4. Particles: camera-facing squares, unlit, alpha-blended (or additive), drawn after
// the opaque meshes of each camera that sees their layer. Not sorted inside a batch.

struct Particle {
  glm::vec3 position{0.0f};  // world centre
  float size = 1.0f;         // full width in world units
  glm::vec4 color{1.0f};
  float rotation = 0.0f;     // degrees, clockwise on screen
};

struct ParticleBatch {
  std::vector<Particle> particles;
  TextureHandle texture;  // none = a soft round dot
  bool additive = false;
  std::uint32_t layer = 0;
};

// ---------------------------------------------------------------------------
// 6. Debug lines: world-space segments in one colour each, drawn by every camera after
// its meshes and particles, over them (no depth test), unlit. For tools that show what
// the engine sees (colliders, paths); empty in a normal frame.

struct DebugLine {
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  glm::vec4 color{1.0f};
};

// ---------------------------------------------------------------------------
// 7. The frame

struct FrameData {
  std::vector<CameraView> cameras;
  LightingData lighting;
  std::vector<MeshDraw> meshes;
  std::vector<ParticleBatch> particles;
  std::vector<DebugLine> lines;
  UiMesh ui;  // drawn last, over the whole screen

  // Empties the lists, keeping their memory; lighting keeps its values.
  void Clear() {
    cameras.clear();
    meshes.clear();
    particles.clear();
    lines.clear();
    lighting.pointLights.clear();
    ui.Clear();
  }
};

}  // namespace fw
