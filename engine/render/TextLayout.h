#pragma once
// Laying out a UTF-8 string in a rectangle as glyph quads of a font atlas.
//
// Building a layout costs a pass over the text (and rasterises the atlas the first
// time a font and size are used). Keep the layout and rebuild it only when the text,
// size, anchor or rectangle change (Matches tells); drawing it is UiMesh::AddText.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/ScreenRect.h"

namespace fw {

class Font;

// Where the text block sits inside its rectangle, and how its lines are aligned.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// One glyph: screen-pixel corners and atlas texture coordinates.
struct GlyphQuad {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

class TextLayout {
 public:
  // Lays out `text` ("\n" starts a new line; invalid UTF-8 shows as '?') at
  // `pixelSize` inside `rect`. With `wrap`, lines longer than the rectangle break at
  // spaces (or inside a word longer than the whole width). Text may overflow the
  // rectangle; it is not clipped here. An invalid font gives an empty layout with
  // zero size.
  static TextLayout Build(Font& font, std::string_view text, int pixelSize, TextAnchor anchor,
                          const ScreenRect& rect, bool wrap = false);

  // The same, in place: keeps this layout's buffers, so a label whose text changes
  // every second lays out again without allocating once its buffers have grown.
  void Rebuild(Font& font, std::string_view text, int pixelSize, TextAnchor anchor, const ScreenRect& rect,
               bool wrap = false);

  // Width of `text` on one line (no wrapping; the widest line when it has several).
  static float MeasureWidth(Font& font, std::string_view text, int pixelSize);

  // True when this layout was built from exactly these inputs.
  bool Matches(const Font& font, std::string_view text, int pixelSize, TextAnchor anchor,
               const ScreenRect& rect, bool wrap) const;

  const std::vector<GlyphQuad>& Glyphs() const { return glyphs_; }
  // Size of the text block: the widest line, and from the top of the first line to the
  // bottom of the last (pixels).
  float Width() const { return width_; }
  float Height() const { return height_; }
  int LineCount() const { return lines_; }
  // Top-left corner of the text block on screen.
  glm::vec2 Origin() const { return origin_; }
  int PixelSize() const { return pixelSize_; }

 private:
  std::vector<GlyphQuad> glyphs_;
  float width_ = 0.0f;
  float height_ = 0.0f;
  int lines_ = 0;
  glm::vec2 origin_{0.0f};

  const Font* font_ = nullptr;
  std::string text_;
  int pixelSize_ = 0;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  ScreenRect rect_;
  bool wrap_ = false;
};

}  // namespace fw
