#pragma once
// Internal to engine/physics: the scene-file checks the collider types share.
#include <string>

#include "engine/core/Archive.h"

namespace fw {

// Fails `a` at its field `key` (or at the component when the key is absent).
[[noreturn]] inline void FailField(Archive& a, const char* key, const std::string& expected) {
  Json& node = a.node();
  if (node.is_object() && node.contains(key)) a.Sub(node[key], key).Fail(expected);
  a.Fail(expected);
}

}  // namespace fw
