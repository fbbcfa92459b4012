#pragma once
// Glyphs of one font at one pixel size, rasterised once into a picture (Font::Atlas).
#include <array>
#include <cstdint>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/render/RenderHandles.h"

namespace fw {

class RenderDevice;

struct GlyphInfo {
  // Quad corners relative to the pen position on the baseline, pixels, y down.
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  float advance = 0.0f;  // pen movement to the next glyph, pixels
  bool present = false;
};

struct GlyphAtlas {
  int pixelSize = 0;      // em size in pixels
  float ascent = 0.0f;    // baseline to the top of the tallest glyphs, pixels (> 0)
  float descent = 0.0f;   // baseline to the bottom of the lowest glyphs, pixels (< 0)
  float lineHeight = 0.0f;  // baseline to baseline
  // White pixels whose alpha is the glyph coverage, usable as a UI batch texture.
  Image image;

  // Glyph of a code point; the '?' glyph for code points the atlas lacks.
  const GlyphInfo& Find(std::uint32_t codepoint) const;

  std::array<GlyphInfo, 256> latin{};  // U+0000..U+00FF
  std::unordered_map<std::uint32_t, GlyphInfo> extra;  // other code points baked

  // GPU copy of `image` (Font::AtlasTexture); `device` is the one that owns it.
  TextureHandle texture;
  const RenderDevice* device = nullptr;
};

}  // namespace fw
