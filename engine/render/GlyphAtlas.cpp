#include "engine/render/GlyphAtlas.h"

namespace fw {

const GlyphInfo& GlyphAtlas::Find(std::uint32_t codepoint) const {
  if (codepoint < latin.size()) {
    if (latin[codepoint].present) return latin[codepoint];
  } else {
    auto it = extra.find(codepoint);
    if (it != extra.end()) return it->second;
  }
  return latin['?'];
}

}  // namespace fw
