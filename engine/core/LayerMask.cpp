/*
 * Converts between layer names and numbers by searching the build settings' name list, first match
 * winning.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/BuildSettings.h"

namespace fw {

int LayerMask::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  const auto& names = BuildSettings::LayerNames();
  for (int i = 0; i < BuildSettings::kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < BuildSettings::kLayerCount ? BuildSettings::LayerNames()[static_cast<size_t>(layer)]
                                                          : std::string();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string> names) {
  LayerMask mask;
  // An unknown name gives -1, and Of(-1) is the empty mask, so it adds no bit.
  for (const auto& n : names) mask = mask | Of(NameToLayer(n));
  return mask;
}

}  // namespace fw
