/*
 * Checks how a string becomes placed glyph quads and how a font supplies the glyphs and their
 * pixels. Layouts are built from a font, a text, a size, an anchor and a rectangle, then compared
 * by width, line count and quad positions. The font keeps one atlas per size, and placing a glyph
 * in a layout is what draws its pixels there, so layouts share and change that state. Tests that
 * check pixels therefore load a font of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "tests/support/AllocationCounter.h"

namespace fw {
namespace {

// Starts inverted, with min above max, so the first glyph sets both corners. Without glyphs it
// stays inverted.
struct Box {
  glm::vec2 min{1e9f}, max{-1e9f};
};

// Joins the quads of all glyphs into one box. This is the extent of the drawn shapes, which can
// differ by a few pixels from the layout's Width and Height.
Box GlyphBox(const TextLayout& layout) {
  Box b;
  for (const GlyphQuad& g : layout.Glyphs()) {
    b.min = glm::min(b.min, g.min);
    b.max = glm::max(b.max, g.max);
  }
  return b;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = Font::Default();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
    // without checking it again.
    ASSERT_TRUE(font_->Valid()) << "DejaVu Sans is needed (fonts-dejavu-core): " << font_->Path();
  }
  std::shared_ptr<Font> font_;
};

TEST_F(TextLayoutTest, WidthGrowsWithText) {
  const ScreenRect rect{0, 0, 800, 100};
  const TextLayout a = TextLayout::Build(*font_, "Kills", 20, TextAnchor::UpperLeft, rect);
  const TextLayout b = TextLayout::Build(*font_, "Kills: 12", 20, TextAnchor::UpperLeft, rect);
  const TextLayout big = TextLayout::Build(*font_, "Kills", 40, TextAnchor::UpperLeft, rect);
  EXPECT_GT(a.Width(), 20.0f);
  EXPECT_GT(b.Width(), a.Width());
  // Twice the size should give about twice the width; 1.8 leaves room for rounding at either size.
  EXPECT_GT(big.Width(), a.Width() * 1.8f);
  EXPECT_EQ(a.Glyphs().size(), 5u);
  EXPECT_EQ(b.Glyphs().size(), 8u) << "a space has no quad";
  // Measuring without building must agree with the layout, or callers that reserve space by
  // measuring would get it wrong.
  EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font_, "Kills: 12", 20), b.Width());
}

TEST_F(TextLayoutTest, NewlineStartsALineBelow) {
  const ScreenRect rect{0, 0, 800, 200};
  const TextLayout one = TextLayout::Build(*font_, "MISSION", 24, TextAnchor::UpperLeft, rect);
  const TextLayout two = TextLayout::Build(*font_, "MISSION\nFAILED", 24, TextAnchor::UpperLeft, rect);
  // The carriage return must add neither a quad nor a line, so both line endings give the same
  // number of glyphs.
  const TextLayout crlf = TextLayout::Build(*font_, "MISSION\r\nFAILED", 24, TextAnchor::UpperLeft, rect);
  EXPECT_EQ(one.LineCount(), 1);
  EXPECT_EQ(two.LineCount(), 2);
  EXPECT_EQ(crlf.Glyphs().size(), two.Glyphs().size());
  EXPECT_GT(two.Height(), one.Height() * 1.8f);
  EXPECT_FLOAT_EQ(two.Width(), one.Width()) << "the widest line sets the width";
  // "F" of the second line starts at the left edge, below the "M".
  const GlyphQuad& m = two.Glyphs()[0];
  // MISSION fills indexes 0 to 6 and the newline has no quad, so 7 is the F.
  const GlyphQuad& f = two.Glyphs()[7];
  EXPECT_GT(f.min.y, m.max.y - 2.0f);
  // The two letters have different space on their left side, hence the tolerance of 3 pixels.
  EXPECT_NEAR(f.min.x, m.min.x, 3.0f);
}

// Compares the centre of the drawn glyphs with the centre expected for each of the nine anchors,
// then checks that nothing leaves the rectangle.
TEST_F(TextLayoutTest, AnchorPlacesTheBlockInsideTheRect) {
  const ScreenRect rect{100, 50, 400, 200};
  const TextAnchor anchors[] = {TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                                TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const TextLayout t = TextLayout::Build(*font_, "Score 300", 20, anchors[i], rect);
    const Box box = GlyphBox(t);
    const float cx = (box.min.x + box.max.x) * 0.5f;
    const float cy = (box.min.y + box.max.y) * 0.5f;
    // The anchors are listed row by row, three to a row: i = 5 gives column 2 and row 1,
    // MiddleRight.
    const int col = i % 3, row = i / 3;
    // The expected centre lies half a text width in from the anchored edge. With this rectangle
    // that is 100 + w/2 on the left, 300 in the middle and 500 - w/2 on the right.
    const float wantX = col == 0 ? rect.x + t.Width() / 2 : col == 1 ? rect.x + rect.width / 2 : rect.Right() - t.Width() / 2;
    const float wantY = row == 0 ? rect.y + t.Height() / 2 : row == 1 ? rect.y + rect.height / 2 : rect.Bottom() - t.Height() / 2;
    // The tolerances cover the gap between the drawn shapes and the measured block. It is larger
    // vertically because this text does not fill the full line height.
    EXPECT_NEAR(cx, wantX, 4.0f);
    EXPECT_NEAR(cy, wantY, 6.0f);
    EXPECT_GE(box.min.x, rect.x - 1);
    EXPECT_LE(box.max.x, rect.Right() + 1);
    EXPECT_GE(box.min.y, rect.y - 1);
    EXPECT_LE(box.max.y, rect.Bottom() + 1);
  }
}

TEST_F(TextLayoutTest, CentredLinesAreCentredEachOnItsOwn) {
  const ScreenRect rect{0, 0, 400, 200};
  const TextLayout t = TextLayout::Build(*font_, "WWWWWW\nii", 20, TextAnchor::UpperCenter, rect);
  const GlyphQuad& firstWide = t.Glyphs().front();
  // The six W's are indexes 0 to 5, so 6 is the first i. If the block were moved as a whole, both
  // lines would start at nearly the same x.
  const GlyphQuad& firstNarrow = t.Glyphs()[6];
  EXPECT_GT(firstNarrow.min.x, firstWide.min.x + 20.0f);
}

// Wrapping is off unless the last argument asks for it; without it the same text stays on one line
// and runs past the rectangle.
TEST_F(TextLayoutTest, WrapBreaksAtSpaces) {
  const ScreenRect rect{0, 0, 120, 300};
  const TextLayout t = TextLayout::Build(*font_, "one two three four five", 20, TextAnchor::UpperLeft, rect, true);
  EXPECT_GT(t.LineCount(), 1);
  EXPECT_LE(t.Width(), rect.width);
  const TextLayout noWrap = TextLayout::Build(*font_, "one two three four five", 20, TextAnchor::UpperLeft, rect);
  EXPECT_EQ(noWrap.LineCount(), 1);
  EXPECT_GT(noWrap.Width(), rect.width);
}

TEST_F(TextLayoutTest, Latin1AndBrokenUtf8) {
  const ScreenRect rect{0, 0, 400, 100};
  const TextLayout latin = TextLayout::Build(*font_, "Énergie à 100 %", 20, TextAnchor::UpperLeft, rect);
  // Counted in characters, not bytes: 7 + 1 + 3 + 1 visible ones, and the three spaces have no
  // quad.
  EXPECT_EQ(latin.Glyphs().size(), 12u);
  // The byte C3 opens a two-byte UTF-8 sequence that the string ends before completing. It must
  // give one glyph and not read past the end.
  const TextLayout broken = TextLayout::Build(*font_, std::string("ok\xC3", 3), 20, TextAnchor::UpperLeft, rect);
  EXPECT_EQ(broken.Glyphs().size(), 3u) << "a cut sequence shows as one '?'";
}

// Changes one input at a time, since a layout is reusable only if all of them agree. Even a
// rectangle moved by one pixel counts, because the quads hold final positions.
TEST_F(TextLayoutTest, MatchesTellsWhenToRebuild) {
  const ScreenRect rect{0, 0, 200, 40};
  const TextLayout t = TextLayout::Build(*font_, "01:15", 18, TextAnchor::MiddleCenter, rect);
  EXPECT_TRUE(t.Matches(*font_, "01:15", 18, TextAnchor::MiddleCenter, rect, false));
  EXPECT_FALSE(t.Matches(*font_, "01:14", 18, TextAnchor::MiddleCenter, rect, false));
  EXPECT_FALSE(t.Matches(*font_, "01:15", 19, TextAnchor::MiddleCenter, rect, false));
  EXPECT_FALSE(t.Matches(*font_, "01:15", 18, TextAnchor::MiddleCenter, ScreenRect{1, 0, 200, 40}, false));
}

TEST_F(TextLayoutTest, RebuildingInPlaceMatchesAFreshLayoutAndAllocatesNothingOnceGrown) {
  // A countdown label: its text changes every second, its length stays.
  const ScreenRect rect{10, 5, 200, 60};
  // This first build also rasterises some of the digits, before allocations are counted.
  TextLayout label = TextLayout::Build(*font_, "02:00", 24, TextAnchor::MiddleCenter, rect);
  label.Rebuild(*font_, "01:59\n0/10 kills", 24, TextAnchor::MiddleCenter, rect, true);  // grows the buffers
  const char* ticks[] = {"01:58", "01:57", "00:00"};
  // Counting starts here, after the longer text has grown the buffers, and is read before the
  // fresh layout below, which needs buffers of its own.
  test::AllocationCounter counter;
  for (const char* t : ticks) label.Rebuild(*font_, t, 24, TextAnchor::MiddleCenter, rect);
  EXPECT_EQ(counter.Count(), 0u) << counter.Describe();
  const TextLayout fresh = TextLayout::Build(*font_, "00:00", 24, TextAnchor::MiddleCenter, rect);
  EXPECT_TRUE(label.Matches(*font_, "00:00", 24, TextAnchor::MiddleCenter, rect, false));
  ASSERT_EQ(label.Glyphs().size(), fresh.Glyphs().size());
  // The reused label must be equal to the new one in both place and texture cell; leftovers of the
  // longer two-line text would show here.
  for (size_t i = 0; i < fresh.Glyphs().size(); ++i) {
    EXPECT_EQ(label.Glyphs()[i].min, fresh.Glyphs()[i].min);
    EXPECT_EQ(label.Glyphs()[i].uvMax, fresh.Glyphs()[i].uvMax);
  }
  EXPECT_EQ(label.LineCount(), 1);
  EXPECT_EQ(label.Origin(), fresh.Origin());
  // Empty text must clear the earlier quads and width, not leave the last label standing.
  label.Rebuild(*font_, "", 24, TextAnchor::MiddleCenter, rect);
  EXPECT_TRUE(label.Glyphs().empty());
  EXPECT_EQ(label.Width(), 0.0f);
}

// A font that failed to load is still an object that can be used: layouts made with it come out
// empty and its atlas is null, so callers need not stop drawing.
TEST(Font, MissingFileLogsPathAndDrawsNothing) {
  LogCapture log;
  // Keeps the expected error off the terminal; the capture still receives it.
  Log::SetTerminal(false);
  const std::string path = std::string(FW_BINARY_DIR) + "/fonts/NoSuchFont.ttf";
  std::shared_ptr<Font> font = Font::Load(path);
  Log::SetTerminal(true);
  EXPECT_FALSE(font->Valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, path));
  const TextLayout t = TextLayout::Build(*font, "Hello", 20, TextAnchor::UpperLeft, ScreenRect{0, 0, 100, 20});
  EXPECT_TRUE(t.Glyphs().empty());
  EXPECT_EQ(t.Width(), 0.0f);
  EXPECT_EQ(font->Atlas(20), nullptr);
}

TEST(Font, AtlasIsMadeOncePerSize) {
  std::shared_ptr<Font> font = Font::Default(true);
  ASSERT_TRUE(font->Valid());
  const GlyphAtlas* a = font->Atlas(16);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(font->Atlas(16), a);
  // Asking for another size must not move the first atlas, because the pointer to it is used again
  // below.
  EXPECT_NE(font->Atlas(17), a);
  EXPECT_TRUE(a->Find('A').present);
  EXPECT_TRUE(a->Find(0xE9).present);  // é
  EXPECT_GT(a->ascent, 0.0f);
  // Measured from the baseline with up as positive, so the part below it is negative.
  EXPECT_LT(a->descent, 0.0f);
}

// Pixels appear only for the glyphs a layout places, at their cell, and a glyph added
// later changes neither the cells nor the pixels already there.
TEST(Font, GlyphPixelsAreRasterisedWhenFirstPlaced) {
  // The test needs an atlas nobody has drawn in: a glyph placed at this size by another test would
  // break the blank checks.
  std::shared_ptr<Font> font = Font::Load(Font::FindDefaultPath(false));
  ASSERT_TRUE(font->Valid());
  GlyphAtlas* atlas = font->Atlas(40);
  ASSERT_NE(atlas, nullptr);
  auto blank = [&] { return std::all_of(atlas->coverage.begin(), atlas->coverage.end(), [](auto v) { return v == 0; }); };
  EXPECT_TRUE(blank()) << "laying out an atlas rasterises nothing";
  const float measured = TextLayout::MeasureWidth(*font, "AW", 40);
  EXPECT_GT(measured, 40.0f);
  EXPECT_TRUE(blank()) << "measuring needs metrics only";
  // The version counts glyphs rasterised so far, so a user of the atlas can tell when its pixels
  // have changed.
  EXPECT_EQ(atlas->version, 0u);

  // A copy taken before anything is drawn. Its cell and texture coordinates stay right, but its
  // rasterised flag does not update, so that one is looked up again.
  const GlyphInfo a = atlas->Find('A');
  auto cellCoverage = [&](const GlyphInfo& g) {
    int covered = 0;
    for (int y = g.cell.y; y < g.cell.y + g.cellSize.y; ++y)
      for (int x = g.cell.x; x < g.cell.x + g.cellSize.x; ++x) covered += atlas->CoverageAt(x, y) > 0;
    return covered;
  };
  // The layout itself is thrown away; what matters is that building it draws the A into the atlas.
  // The second A finds the pixels already there.
  TextLayout::Build(*font, "A A", 40, TextAnchor::UpperLeft, {0, 0, 400, 60});
  EXPECT_TRUE(atlas->Find('A').rasterised);
  EXPECT_FALSE(atlas->Find('W').rasterised);
  EXPECT_EQ(atlas->version, 1u) << "one glyph rasterised once, the space has no pixels";
  const int coverageA = cellCoverage(a);
  // At least an eighth of the cell must be covered, enough to tell a real letter from a few stray
  // pixels.
  EXPECT_GT(coverageA, a.cellSize.x * a.cellSize.y / 8);
  // The dirty area is one pixel wider than the cell on each side. The lower corner is clamped,
  // since a cell at 0 would otherwise give -1.
  EXPECT_EQ(atlas->dirtyMin, glm::max(a.cell - 1, glm::ivec2(0))) << "the changed part: the cell and its gap";
  EXPECT_EQ(atlas->dirtyMax, a.cell + a.cellSize + 1);
  // A full copy of the pixels, to compare with after more glyphs are added.
  const std::vector<std::uint8_t> before = atlas->coverage;

  const TextLayout later = TextLayout::Build(*font, "WAé", 40, TextAnchor::UpperLeft, {0, 0, 400, 60});
  ASSERT_EQ(later.Glyphs().size(), 3u);
  EXPECT_EQ(later.Glyphs()[1].uvMin, a.uvMin) << "cells never move";
  EXPECT_EQ(cellCoverage(atlas->Find('A')), coverageA);
  EXPECT_GT(cellCoverage(atlas->Find('W')), 0);
  EXPECT_GT(cellCoverage(atlas->Find(0xE9)), 0);
  int changedOutside = 0;
  for (int y = 0; y < atlas->height; ++y) {
    for (int x = 0; x < atlas->width; ++x) {
      // A lambda called on the spot, so that the return inside the inner loop can end the search.
      // Pixels in the two new cells may change; all others must not.
      const bool inNew = [&] {
        for (std::uint32_t cp : {std::uint32_t('W'), std::uint32_t(0xE9)}) {
          const GlyphInfo& g = atlas->Find(cp);
          if (x >= g.cell.x && y >= g.cell.y && x < g.cell.x + g.cellSize.x && y < g.cell.y + g.cellSize.y) return true;
        }
        return false;
      }();
      // Pixels are stored row by row, one byte each, so the index is y × width + x.
      const std::size_t i = static_cast<std::size_t>(y) * atlas->width + x;
      if (!inNew && atlas->coverage[i] != before[i]) ++changedOutside;
    }
  }
  EXPECT_EQ(changedOutside, 0);
}

// Every glyph of the set has a cell inside the picture, and no two cells overlap, from
// the smallest size to the largest.
TEST(Font, AtlasCellsFitAndDoNotOverlap) {
  for (int size : {4, 13, 64, 160}) {
    std::shared_ptr<Font> font = Font::Load(Font::FindDefaultPath(true));
    ASSERT_TRUE(font->Valid());
    const GlyphAtlas* atlas = font->Atlas(size);
    ASSERT_NE(atlas, nullptr);
    std::vector<const GlyphInfo*> cells;
    for (const GlyphInfo& g : atlas->latin)
      if (g.present && g.cellSize.x > 0) cells.push_back(&g);
    for (const auto& [cp, g] : atlas->extra)
      if (g.present && g.cellSize.x > 0) cells.push_back(&g);
    // Guards against an empty or nearly empty list, with which the loops below would pass without
    // checking much.
    ASSERT_GT(cells.size(), 150u) << "size " << size;
    for (size_t i = 0; i < cells.size(); ++i) {
      const GlyphInfo& g = *cells[i];
      EXPECT_GE(g.cell.x, 0);
      EXPECT_GE(g.cell.y, 0);
      EXPECT_LE(g.cell.x + g.cellSize.x, atlas->width) << "size " << size;
      EXPECT_LE(g.cell.y + g.cellSize.y, atlas->height) << "size " << size;
      for (size_t j = i + 1; j < cells.size(); ++j) {
        const GlyphInfo& h = *cells[j];
        // Two cells are apart if one ends at or before the start of the other on either axis.
        // Touching is allowed: a cell over x 0 to 9 ends at 10, where the next may begin.
        const bool apart = g.cell.x + g.cellSize.x <= h.cell.x || h.cell.x + h.cellSize.x <= g.cell.x ||
                           g.cell.y + g.cellSize.y <= h.cell.y || h.cell.y + h.cellSize.y <= g.cell.y;
        // Fatal, so the first overlap ends the test instead of reporting thousands of pairs.
        ASSERT_TRUE(apart) << "size " << size << ": cells " << i << " and " << j << " overlap";
      }
    }
  }
}

}  // namespace
}  // namespace fw
