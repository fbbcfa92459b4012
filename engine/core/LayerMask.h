#pragma once
// Layers 0..31 and their names (from assets/build.json "layers"), and bit masks of
// layers for physics queries.
#include <initializer_list>
#include <string>
#include <vector>

namespace fw {

class LayerMask {
 public:
  // -1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  // Empty when the layer has no name.
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<std::string> names);
  static void SetNames(const std::vector<std::string>& names);
};

}  // namespace fw
