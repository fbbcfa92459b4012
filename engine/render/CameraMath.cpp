/*
 * Builds left-handed view and projection matrices from a camera's values and carries points both
 * ways between world and viewport. WorldToViewportPoint and ViewportPointToRay both go through
 * Projection, so its clamps hold for them too. No state is kept between calls.
 */
#include "engine/render/CameraMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace fw {

glm::mat4 CameraMath::ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(world);
}

glm::mat4 CameraMath::Projection(const CameraView& camera, float aspect) {
  // Keeps the matrix finite, since a zero aspect or equal clip planes would divide by zero. With
  // near 5 and far 2, far becomes 5.001.
  aspect = std::max(aspect, 1e-4f);
  const float nearClip = std::max(camera.nearClip, 1e-4f);
  const float farClip = std::max(camera.farClip, nearClip + 1e-3f);
  if (camera.projection == ProjectionMode::Orthographic) {
    const float h = camera.orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  const float fov = std::clamp(camera.fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
}

float CameraMath::HorizontalFieldOfView(float verticalDegrees, float aspect) {
  const float v = glm::radians(verticalDegrees);
  // The aspect scales the tangent, not the angle: 90 degrees at aspect 2 gives about 126.9, not
  // 180.
  return glm::degrees(2.0f * std::atan(std::tan(v * 0.5f) * aspect));
}

glm::vec3 CameraMath::WorldToViewportPoint(const CameraView& camera, float aspect, const glm::vec3& world) {
  const glm::vec4 viewPos = camera.view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = Projection(camera, aspect) * viewPos;
  const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, viewPos.z};
}

Ray CameraMath::ViewportPointToRay(const CameraView& camera, float aspect, glm::vec2 p) {
  const glm::mat4 inv = glm::inverse(Projection(camera, aspect) * camera.view);
  const glm::vec2 ndc = p * 2.0f - 1.0f;
  // Undoes the projection at the near and far planes; the ray starts on the near plane.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  Ray ray;
  ray.origin = glm::vec3(a);
  ray.direction = glm::normalize(glm::vec3(b - a));
  return ray;
}

glm::vec3 CameraMath::Position(const CameraView& camera) {
  return glm::vec3(glm::inverse(camera.view)[3]);
}

}  // namespace fw
