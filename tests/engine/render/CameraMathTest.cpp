/*
 * Checks the camera projection, view matrix and viewport conversions against values worked out by
 * hand. Viewport points run from 0 to 1 with the centre at 0.5, and the z of a converted point is
 * its distance ahead of the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraMath.h"

namespace fw {
namespace {

TEST(CameraMath, PerspectiveKeepsVerticalFovAndWidensHorizontally) {
  CameraView camera;
  camera.fieldOfView = 60.0f;
  const float aspects[] = {0.5f, 1.0f, 4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f};
  // For 60 degrees this is 1 / tan(30°), about 1.732; it must not depend on the aspect.
  const float yScale = CameraMath::Projection(camera, 1.0f)[1][1];
  float lastHorizontal = 0.0f;
  for (float aspect : aspects) {
    SCOPED_TRACE(aspect);
    const glm::mat4 p = CameraMath::Projection(camera, aspect);
    EXPECT_FLOAT_EQ(p[1][1], yScale) << "vertical field of view unchanged";
    // The first matrix entry is 1 / tan(half the horizontal angle), so this recovers the angle
    // from the matrix itself.
    const float horizontal = glm::degrees(2.0f * std::atan(1.0f / p[0][0]));
    EXPECT_NEAR(horizontal, CameraMath::HorizontalFieldOfView(60.0f, aspect), 1e-3f);
    // Holds because the aspects are listed in ascending order.
    EXPECT_GT(horizontal, lastHorizontal);
    lastHorizontal = horizontal;
  }
  EXPECT_NEAR(glm::degrees(2.0f * std::atan(1.0f / yScale)), 60.0f, 1e-3f);
  EXPECT_NEAR(CameraMath::HorizontalFieldOfView(60.0f, 1.0f), 60.0f, 1e-4f);
  // tan(30°) * 16 / 9 is about 1.026, whose arctangent is 45.75 degrees, half of the result.
  EXPECT_NEAR(CameraMath::HorizontalFieldOfView(60.0f, 16.0f / 9.0f), 91.49f, 0.01f);
}

TEST(CameraMath, OrthographicSizeIsHalfTheHeight) {
  CameraView camera;
  camera.projection = ProjectionMode::Orthographic;
  camera.orthographicSize = 10.0f;
  camera.view = CameraMath::ViewMatrix({0, 0, -5}, glm::quat(1, 0, 0, 0));
  // Size 10 puts the top edge at y = 10, and aspect 2 puts the right edge at x = 20. Both points
  // must land exactly on 1.
  const glm::vec3 top = CameraMath::WorldToViewportPoint(camera, 2.0f, {0, 10, 0});
  const glm::vec3 right = CameraMath::WorldToViewportPoint(camera, 2.0f, {20, 0, 0});
  EXPECT_NEAR(top.y, 1.0f, 1e-5f);
  EXPECT_NEAR(right.x, 1.0f, 1e-5f);
}

TEST(CameraMath, ForwardIsPlusZAndRaysRoundTrip) {
  CameraView camera;
  // Turned 90 degrees about y: forward +z becomes +x.
  camera.view = CameraMath::ViewMatrix({1, 2, 3}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  // Ten units along +x from the camera at (1, 2, 3), so straight ahead after the turn: centred, at
  // depth 10.
  const glm::vec3 ahead = CameraMath::WorldToViewportPoint(camera, 1.5f, {11, 2, 3});
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  const glm::vec3 up = CameraMath::WorldToViewportPoint(camera, 1.5f, {11, 4, 3});
  EXPECT_GT(up.y, 0.5f);
  EXPECT_NEAR(glm::distance(CameraMath::Position(camera), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);

  const glm::vec2 point(0.8f, 0.3f);
  const Ray ray = CameraMath::ViewportPointToRay(camera, 1.5f, point);
  // Any distance along the ray must project back to the same viewport point; 25 is just one
  // choice.
  const glm::vec3 far = ray.origin + ray.direction * 25.0f;
  const glm::vec3 back = CameraMath::WorldToViewportPoint(camera, 1.5f, far);
  EXPECT_NEAR(back.x, point.x, 1e-4f);
  EXPECT_NEAR(back.y, point.y, 1e-4f);
}

}  // namespace
}  // namespace fw
