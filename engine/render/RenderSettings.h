#pragma once
// RenderSettings: the scene's ambient light and fog, one per scene (on any object).
// With none enabled the renderer uses the defaults of LightingData (a dim grey ambient,
// no fog); with several, the first one enabled.
//
// Fog hides distant things in `fogColor`, measured from the camera:
//   Linear              none before fogStartDistance, full at fogEndDistance
//   Exponential         factor exp(−fogDensity · d)
//   ExponentialSquared  factor exp(−(fogDensity · d)²)
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace fw {

struct LightingData;

class RenderSettings : public Behaviour {
 public:
  enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

  glm::vec4 ambientLight{0.2f, 0.2f, 0.22f, 1.0f};  // alpha is ignored
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

  // The first enabled RenderSettings of the current engine, or null.
  static RenderSettings* Active();
  // Writes ambient and fog into `lighting` (the frame's).
  void Apply(LightingData& lighting) const;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;
};

}  // namespace fw
