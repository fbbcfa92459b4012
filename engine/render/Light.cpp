/*
 * Keeps a light listed with the render service while it is enabled, and names its fields for an
 * Archive in Visit.
 */
#include "engine/render/Light.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderService.h"

namespace fw {

FW_COMPONENT(Light);

void Light::OnEnable() { RenderService::Get().Add(this); }
void Light::OnDisable() { RenderService::Get().Remove(this); }

void Light::Visit(Archive& a) {
  a("type", type);
  a("color", color);
  a("intensity", intensity);
  a("range", range);
}

}  // namespace fw
