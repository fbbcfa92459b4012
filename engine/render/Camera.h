#pragma once
// Camera: draws the scene as seen from its object (position and rotation of the
// Transform; scale is ignored), looking along the object's forward (+z) with its up
// (+y) up.
//
// Perspective cameras keep their vertical field of view at every aspect ratio ("Hor+":
// a wider screen sees more to the sides); orthographic ones show `orthographicSize`
// world units above and below the centre. Cameras draw in ascending `depth`; each
// clears its viewport (`rect`, fractions of the screen from the bottom-left corner)
// as `clearFlags` says, then draws the objects whose layer is in `cullingMask`.
//
// Render to picture: with `targetWidth` and `targetHeight` above 0 the camera draws
// into an off-screen picture of that size instead of the screen. `targetRawImage`
// (a component that shows camera pictures, ICameraPicture: a UI RawImage, set in the
// scene) then shows that picture in the same frame, as a minimap does; code can show it
// elsewhere through targetTexture().
//
// `Camera::main()` is the first enabled camera tagged "MainCamera" (none: null).
// Screen points are pixels of the drawable area with the origin at the top-left
// corner, y down (as Input::mousePosition); viewport points are 0..1 of the camera's
// rect from its bottom-left corner, z the distance in front of the camera.
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraMath.h"
#include "engine/render/CameraPictureTarget.h"
#include "engine/render/FrameData.h"

namespace fw {

class Camera : public Behaviour {
 public:
  enum class ClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height, world units
  float depth = 0.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the screen, 0..1
  ClearFlags clearFlags = ClearFlags::SolidColor;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  LayerMask cullingMask = LayerMask::Everything();  // the layers drawn
  int targetWidth = 0;  // render to picture when both are above 0
  int targetHeight = 0;
  CameraPictureTarget targetRawImage;

  // The enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras of the current engine.
  static int allCamerasCount();

  // The view handed to the renderer this frame.
  CameraView View() const;
  // The picture a render-to-picture camera draws into (made on first use on the
  // current device); none for a camera that draws to the screen.
  RenderTargetHandle targetTexture() const;
  bool rendersToPicture() const { return targetWidth > 0 && targetHeight > 0; }

  // Size of the camera's viewport in pixels, and its width / height.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  Ray ViewportPointToRay(glm::vec2 viewport) const;
  // Screen pixels (top-left origin, y down) of a world point; z as for viewport points.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  // Target (or screen) size in pixels.
  glm::ivec2 SurfaceSize() const;
};

}  // namespace fw
