#pragma once
// Projection and view matrices of a CameraView, and conversions between world and
// viewport points that match exactly what the renderer draws.
//
// Viewport points: x, y in 0..1 of the camera's viewport, origin at its bottom-left
// corner; z is the distance in front of the camera in world units.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/FrameData.h"

namespace fw {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class CameraMath {
 public:
  // The world → view matrix of a camera at `position` turned by `rotation`.
  static glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);

  // Projection for the camera drawn into a viewport of the given aspect (width /
  // height in pixels). Perspective keeps the vertical field of view ("Hor+").
  // Clip space is OpenGL's (depth −1..1); view-space +z maps into the screen.
  static glm::mat4 Projection(const CameraView& camera, float aspect);

  // Horizontal field of view (degrees) that a vertical one gives at `aspect`.
  static float HorizontalFieldOfView(float verticalDegrees, float aspect);

  static glm::vec3 WorldToViewportPoint(const CameraView& camera, float aspect, const glm::vec3& world);
  static Ray ViewportPointToRay(const CameraView& camera, float aspect, glm::vec2 viewportPoint);

  // Camera position in world space, taken from its view matrix.
  static glm::vec3 Position(const CameraView& camera);
};

}  // namespace fw
