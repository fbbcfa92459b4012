/*
 * Adds a scene's ambient light and fog to the frame. While enabled, the component sits in the
 * RenderService's list; Gather there calls Apply on the first in that list, after resetting the
 * lighting to its defaults.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/FrameData.h"
#include "engine/render/RenderService.h"

namespace fw {

FW_COMPONENT(RenderSettings);

RenderSettings* RenderSettings::Active() {
  RenderService* s = RenderService::Find();
  return s ? s->ActiveSettings() : nullptr;
}

void RenderSettings::Apply(LightingData& lighting) const {
  lighting.ambient = glm::vec3(ambientLight);
  // Stays None when fog is off or fogMode holds a value outside the three cases. Colour, density
  // and distances are copied below either way, so mode alone tells whether fog applies.
  lighting.fog.mode = fw::FogMode::None;
  if (fog) {
    switch (fogMode) {
      case FogMode::Linear: lighting.fog.mode = fw::FogMode::Linear; break;
      case FogMode::Exponential: lighting.fog.mode = fw::FogMode::Exponential; break;
      case FogMode::ExponentialSquared: lighting.fog.mode = fw::FogMode::ExponentialSquared; break;
    }
  }
  lighting.fog.color = glm::vec3(fogColor);
  lighting.fog.density = fogDensity;
  lighting.fog.start = fogStartDistance;
  lighting.fog.end = fogEndDistance;
}

void RenderSettings::OnEnable() { RenderService::Get().Add(this); }
void RenderSettings::OnDisable() { RenderService::Get().Remove(this); }

void RenderSettings::Visit(Archive& a) {
  a("ambientLight", ambientLight);
  a("fog", fog);
  a("fogMode", fogMode);
  a("fogColor", fogColor);
  a("fogDensity", fogDensity);
  a("fogStartDistance", fogStartDistance);
  a("fogEndDistance", fogEndDistance);
}

}  // namespace fw
