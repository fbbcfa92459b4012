/*
 * Looks up glyph records by code point and copies rectangles of the one-byte coverage picture out
 * as RGBA, reading pixels beyond its edges as transparent.
 */
#include "engine/render/GlyphAtlas.h"

namespace fw {

GlyphInfo& GlyphAtlas::Entry(std::uint32_t codepoint) {
  if (codepoint < latin.size()) {
    if (latin[codepoint].present) return latin[codepoint];
  } else {
    auto it = extra.find(codepoint);
    if (it != extra.end()) return it->second;
  }
  // Callers share this one record, so a change made through the returned reference affects the
  // fallback for every code point the atlas lacks.
  return latin['?'];
}

std::uint8_t GlyphAtlas::CoverageAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return coverage[static_cast<std::size_t>(y) * width + x];
}

Image GlyphAtlas::Pixels(glm::ivec2 origin, glm::ivec2 size) const {
  Image out;
  out.width = size.x;
  out.height = size.y;
  out.pixels.assign(static_cast<std::size_t>(size.x) * size.y * 4, 255);
  for (int y = 0; y < size.y; ++y) {
    std::uint8_t* row = &out.pixels[static_cast<std::size_t>(y) * size.x * 4];
    for (int x = 0; x < size.x; ++x) row[x * 4 + 3] = CoverageAt(origin.x + x, origin.y + y);
  }
  return out;
}

const GlyphInfo& GlyphAtlas::Find(std::uint32_t codepoint) const {
  // Entry only looks up and never inserts, so the cast changes nothing here.
  return const_cast<GlyphAtlas*>(this)->Entry(codepoint);
}

}  // namespace fw
