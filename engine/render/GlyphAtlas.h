#pragma once
// Glyphs of one font at one pixel size in one picture (Font::Atlas).
//
// Every glyph the atlas holds has its metrics and its place in the picture from the
// start, so measuring text never rasterises anything and texture coordinates never
// move. Pixels are rasterised per glyph on first use (Font::Glyph), which keeps a new
// size cheap: a label pays only for the characters it shows.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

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

  // Where the glyph's pixels go in the atlas picture, and whether they are there yet.
  int glyphIndex = 0;       // in the font file
  glm::ivec2 cell{0};       // top-left pixel
  glm::ivec2 cellSize{0};   // 0 for glyphs without pixels (space)
  bool rasterised = false;
};

struct GlyphAtlas {
  int pixelSize = 0;      // em size in pixels
  float ascent = 0.0f;    // baseline to the top of the tallest glyphs, pixels (> 0)
  float descent = 0.0f;   // baseline to the bottom of the lowest glyphs, pixels (< 0)
  float lineHeight = 0.0f;  // baseline to baseline
  // Glyph coverage (0..255) of every pixel of the atlas picture, rows top first. Holds
  // only the glyphs used so far; the texture is white with this as its alpha.
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
  std::uint8_t CoverageAt(int x, int y) const;
  // The `size` pixels at `origin` as white with the coverage as alpha.
  Image Pixels(glm::ivec2 origin, glm::ivec2 size) const;

  // Glyph metrics of a code point; the '?' glyph for code points the atlas lacks. The
  // pixels may not be rasterised yet: drawing code goes through Font::Glyph.
  const GlyphInfo& Find(std::uint32_t codepoint) const;
  GlyphInfo& Entry(std::uint32_t codepoint);

  std::array<GlyphInfo, 256> latin{};  // U+0000..U+00FF
  std::unordered_map<std::uint32_t, GlyphInfo> extra;  // other code points held

  // Bumped whenever glyph pixels are added. `dirtyMin`..`dirtyMax` (exclusive) is the
  // part of the picture changed since the texture was last brought up to date, and
  // `usedMin`..`usedMax` the part holding any glyph; both empty when min > max.
  std::uint32_t version = 0;
  glm::ivec2 dirtyMin{0};
  glm::ivec2 dirtyMax{0};
  glm::ivec2 usedMin{0};
  glm::ivec2 usedMax{0};

  // GPU copy of the picture (Font::AtlasTexture); `device` is the one that owns it.
  TextureHandle texture;
  const RenderDevice* device = nullptr;
};

}  // namespace fw
