/*
 * Turns UTF-8 text into positioned glyph quads for a font size, an anchor and a rectangle. Rebuild
 * decodes the text to code points, splits them into measured lines, places the block by the
 * anchor's row and each line by its column, then walks the line to emit quads. Measuring and
 * placing add the same advances and kerning, which keeps the aligned widths true. The inputs are
 * kept so that Matches can tell whether a layout still fits.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScratchList.h"
#include "engine/render/Font.h"

namespace fw {
namespace {

constexpr std::uint32_t kInvalid = 0xFFFD;

// UTF-8 to code points (appended to `out`); malformed sequences become U+FFFD.
void DecodeUtf8(std::string_view s, std::vector<std::uint32_t>& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(kInvalid);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives 0xE9.
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      out.push_back(kInvalid);
      // Skips only the lead byte, so what follows is read afresh: C3 41 gives U+FFFD and then "A".
      ++i;
      continue;
    }
    // Well-formed in bits but not allowed: C0 80 would decode to 0, which needs only one byte.
    // Here the whole sequence is consumed and yields a single U+FFFD.
    const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kInvalid;
    out.push_back(cp);
    i += extra + 1;
  }
}

struct Line {
  std::size_t begin = 0, end = 0;  // code point range
  float width = 0.0f;
};

class Measurer {
 public:
  Measurer(Font& font, const GlyphAtlas& atlas, int size) : font_(font), atlas_(atlas), size_(size) {}
  // Advance of `cp` following `prev` (0 = line start).
  float Advance(std::uint32_t prev, std::uint32_t cp) const {
    float a = atlas_.Find(cp).advance;
    if (prev != 0) a += font_.Kerning(prev, cp, size_);
    return a;
  }

 private:
  Font& font_;
  const GlyphAtlas& atlas_;
  int size_;
};

// Width of the code points from b up to but not including e. The first has no kerning, as in
// Rebuild, where a line also starts without it.
float Width(const Measurer& m, const std::vector<std::uint32_t>& cps, std::size_t b, std::size_t e) {
  float w = 0.0f;
  for (std::size_t i = b; i < e; ++i) w += m.Advance(i > b ? cps[i - 1] : 0, cps[i]);
  return w;
}

// The lines of `cps`, appended to `lines`.
void SplitLines(const Measurer& m, const std::vector<std::uint32_t>& cps, bool wrap, float maxWidth,
                std::vector<Line>& lines) {
  std::size_t start = 0;
  auto addParagraph = [&](std::size_t b, std::size_t e) {
    // A rectangle without width cannot guide wrapping, so the paragraph stays on one line.
    if (!wrap || maxWidth <= 0.0f) {
      lines.push_back({b, e, Width(m, cps, b, e)});
      return;
    }
    std::size_t lineBegin = b;
    while (true) {
      float w = 0.0f;
      std::size_t i = lineBegin;
      std::size_t lastSpace = e + 1;  // none
      for (; i < e; ++i) {
        const float a = m.Advance(i > lineBegin ? cps[i - 1] : 0, cps[i]);
        if (cps[i] == ' ') lastSpace = i;
        // At least one character is taken per line, however narrow the limit, so the loop always
        // advances. A space never starts a new line; it may run past the limit.
        if (w + a > maxWidth && i > lineBegin && cps[i] != ' ') break;
        w += a;
      }
      // The rest fits. Spaces at the paragraph's end count in this width, so it can exceed
      // maxWidth.
      if (i >= e) {
        lines.push_back({lineBegin, e, Width(m, cps, lineBegin, e)});
        return;
      }
      std::size_t lineEnd = i;
      std::size_t next = i;
      // Breaks at the last space if there is one past the line's start, else in mid-word. With
      // advances of 10, no kerning and maxWidth 35, "ab cd" overflows at "c" and splits into "ab"
      // and "cd", while "abcde" splits into "abc" and "de".
      if (lastSpace != e + 1 && lastSpace > lineBegin) {
        lineEnd = lastSpace;
        next = lastSpace + 1;
      }
      // Spaces at the break belong to neither line.
      while (lineEnd > lineBegin && cps[lineEnd - 1] == ' ') --lineEnd;
      while (next < e && cps[next] == ' ') ++next;
      lines.push_back({lineBegin, lineEnd, Width(m, cps, lineBegin, lineEnd)});
      lineBegin = next;
      if (lineBegin >= e) return;
    }
  };
  // Runs one step past the end to close the last paragraph, so "a\n" gives two lines, the second
  // empty. The '\r' of a "\r\n" pair is dropped.
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      std::size_t end = i;
      if (end > start && cps[end - 1] == '\r') --end;
      addParagraph(start, end);
      start = i + 1;
    }
  }
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

TextLayout TextLayout::Build(Font& font, std::string_view text, int pixelSize, TextAnchor anchor,
                             const ScreenRect& rect, bool wrap) {
  TextLayout layout;
  layout.Rebuild(font, text, pixelSize, anchor, rect, wrap);
  return layout;
}

void TextLayout::Rebuild(Font& font, std::string_view text, int pixelSize, TextAnchor anchor, const ScreenRect& rect,
                         bool wrap) {
  // The inputs are stored before the early return, so Matches also works for a layout that came
  // out empty.
  font_ = &font;
  text_.assign(text);
  pixelSize_ = pixelSize;
  anchor_ = anchor;
  rect_ = rect;
  wrap_ = wrap;
  glyphs_.clear();
  width_ = height_ = 0.0f;
  lines_ = 0;
  origin_ = glm::vec2(0.0f);
  GlyphAtlas* atlas = font.Atlas(pixelSize);
  if (!atlas || text.empty()) return;

  ScratchList<std::uint32_t> cpList;
  ScratchList<Line> lineList;
  const std::vector<std::uint32_t>& cps = *cpList;
  const std::vector<Line>& lines = *lineList;
  DecodeUtf8(text, *cpList);
  const Measurer m(font, *atlas, pixelSize);
  SplitLines(m, cps, wrap, rect.width, *lineList);

  float width = 0.0f;
  for (const Line& l : lines) width = std::max(width, l.width);
  // Line steps between baselines plus the extent of one line: 3 lines with lineHeight 20, ascent
  // 15 and descent -4 give 40 + 19 = 59. The text is not empty here, so SplitLines gave at least
  // one line and size() - 1 cannot wrap round.
  const float blockHeight = (lines.size() - 1) * atlas->lineHeight + (atlas->ascent - atlas->descent);
  width_ = width;
  height_ = blockHeight;
  lines_ = static_cast<int>(lines.size());

  float top = rect.y;
  // With rect.y 10, height 100 and a block of 59, middle gives 30.5, rounded to 31, and lower
  // gives 51. A block taller than the rectangle sticks out above it in both cases.
  if (Row(anchor) == 1) top = rect.y + (rect.height - blockHeight) * 0.5f;
  if (Row(anchor) == 2) top = rect.Bottom() - blockHeight;
  top = std::round(top);
  float blockLeft = rect.x;
  if (Column(anchor) == 1) blockLeft = rect.x + (rect.width - width) * 0.5f;
  if (Column(anchor) == 2) blockLeft = rect.Right() - width;
  origin_ = {std::round(blockLeft), top};

  glyphs_.reserve(cps.size());
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    // Lines are aligned one by one, while origin_ holds the left edge of the widest.
    float x = rect.x;
    if (Column(anchor) == 1) x = rect.x + (rect.width - line.width) * 0.5f;
    if (Column(anchor) == 2) x = rect.Right() - line.width;
    x = std::round(x);
    const float baseline = std::round(top + atlas->ascent + li * atlas->lineHeight);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) x += font.Kerning(cps[i - 1], cps[i], pixelSize);
      const GlyphInfo& g = font.Glyph(*atlas, cps[i]);
      // Glyphs with an empty box, such as a space, get no quad but still move x on.
      if (g.max.x > g.min.x && g.max.y > g.min.y) {
        // Only the drawn position is rounded; x keeps its fraction so errors do not add up. From 0
        // with advances of 7.4, pens land at 0, 7 and 15.
        const glm::vec2 pen(std::round(x), baseline);
        glyphs_.push_back(GlyphQuad{pen + g.min, pen + g.max, g.uvMin, g.uvMax});
      }
      x += g.advance;
    }
  }
}

float TextLayout::MeasureWidth(Font& font, std::string_view text, int pixelSize) {
  const GlyphAtlas* atlas = font.Atlas(pixelSize);
  if (!atlas) return 0.0f;
  ScratchList<std::uint32_t> cps;
  ScratchList<Line> lines;
  DecodeUtf8(text, *cps);
  const Measurer m(font, *atlas, pixelSize);
  // Splits at newlines only, so the result is the widest line as written, before any wrapping.
  SplitLines(m, *cps, false, 0.0f, *lines);
  float width = 0.0f;
  for (const Line& l : *lines) width = std::max(width, l.width);
  return width;
}

bool TextLayout::Matches(const Font& font, std::string_view text, int pixelSize, TextAnchor anchor,
                         const ScreenRect& rect, bool wrap) const {
  // The font is compared by address and the text last, after the cheaper checks.
  return font_ == &font && pixelSize_ == pixelSize && anchor_ == anchor && rect_ == rect && wrap_ == wrap &&
         text_ == text;
}

}  // namespace fw
