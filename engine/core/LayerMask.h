#pragma once
// LayerMask: a set of layers 0..31 as 32 bits (bit i: layer i), used by cameras
// (which layers they draw) and physics casts (which layers they see). Layer names come
// from assets/build.json "layers" (see BuildSettings).
//
// Scene files write a mask as a list of layer names, ["Default", "NPC Parts"], or as
// a number (-1 or 4294967295: every layer; negative numbers are the 32-bit two's
// complement, as older files wrote them). An unknown name is an error.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace fw {

class LayerMask {
 public:
  constexpr LayerMask() = default;
  // From bits, so that `mask = 1u << 13` reads as it does on a plain integer.
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}  // NOLINT(google-explicit-constructor)

  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  // The mask of one layer; empty for a layer outside 0..31.
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask(std::uint32_t{1} << layer) : LayerMask();
  }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr bool operator==(const LayerMask&) const = default;

  // -1 when no layer has that name (or the name is empty).
  static int NameToLayer(const std::string& name);
  // Empty when the layer has no name or is outside 0..31.
  static std::string LayerToName(int layer);
  // The layers of these names; names no layer has are left out.
  static LayerMask GetMask(std::initializer_list<std::string> names);

  std::uint32_t value = 0;
};

}  // namespace fw
