#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace fw {
namespace {

struct Box {
  glm::vec2 min{1e9f}, max{-1e9f};
};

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
  EXPECT_GT(big.Width(), a.Width() * 1.8f);
  EXPECT_EQ(a.Glyphs().size(), 5u);
  EXPECT_EQ(b.Glyphs().size(), 8u) << "a space has no quad";
  EXPECT_FLOAT_EQ(TextLayout::MeasureWidth(*font_, "Kills: 12", 20), b.Width());
}

TEST_F(TextLayoutTest, NewlineStartsALineBelow) {
  const ScreenRect rect{0, 0, 800, 200};
  const TextLayout one = TextLayout::Build(*font_, "MISSION", 24, TextAnchor::UpperLeft, rect);
  const TextLayout two = TextLayout::Build(*font_, "MISSION\nFAILED", 24, TextAnchor::UpperLeft, rect);
  const TextLayout crlf = TextLayout::Build(*font_, "MISSION\r\nFAILED", 24, TextAnchor::UpperLeft, rect);
  EXPECT_EQ(one.LineCount(), 1);
  EXPECT_EQ(two.LineCount(), 2);
  EXPECT_EQ(crlf.Glyphs().size(), two.Glyphs().size());
  EXPECT_GT(two.Height(), one.Height() * 1.8f);
  EXPECT_FLOAT_EQ(two.Width(), one.Width()) << "the widest line sets the width";
  // "F" of the second line starts at the left edge, below the "M".
  const GlyphQuad& m = two.Glyphs()[0];
  const GlyphQuad& f = two.Glyphs()[7];
  EXPECT_GT(f.min.y, m.max.y - 2.0f);
  EXPECT_NEAR(f.min.x, m.min.x, 3.0f);
}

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
    const int col = i % 3, row = i / 3;
    const float wantX = col == 0 ? rect.x + t.Width() / 2 : col == 1 ? rect.x + rect.width / 2 : rect.Right() - t.Width() / 2;
    const float wantY = row == 0 ? rect.y + t.Height() / 2 : row == 1 ? rect.y + rect.height / 2 : rect.Bottom() - t.Height() / 2;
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
  const GlyphQuad& firstNarrow = t.Glyphs()[6];
  EXPECT_GT(firstNarrow.min.x, firstWide.min.x + 20.0f);
}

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
  EXPECT_EQ(latin.Glyphs().size(), 12u);
  const TextLayout broken = TextLayout::Build(*font_, std::string("ok\xC3", 3), 20, TextAnchor::UpperLeft, rect);
  EXPECT_EQ(broken.Glyphs().size(), 3u) << "a cut sequence shows as one '?'";
}

TEST_F(TextLayoutTest, MatchesTellsWhenToRebuild) {
  const ScreenRect rect{0, 0, 200, 40};
  const TextLayout t = TextLayout::Build(*font_, "01:15", 18, TextAnchor::MiddleCenter, rect);
  EXPECT_TRUE(t.Matches(*font_, "01:15", 18, TextAnchor::MiddleCenter, rect, false));
  EXPECT_FALSE(t.Matches(*font_, "01:14", 18, TextAnchor::MiddleCenter, rect, false));
  EXPECT_FALSE(t.Matches(*font_, "01:15", 19, TextAnchor::MiddleCenter, rect, false));
  EXPECT_FALSE(t.Matches(*font_, "01:15", 18, TextAnchor::MiddleCenter, ScreenRect{1, 0, 200, 40}, false));
}

TEST(Font, MissingFileLogsPathAndDrawsNothing) {
  LogCapture log;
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

TEST(Font, AtlasIsBakedOncePerSize) {
  std::shared_ptr<Font> font = Font::Default(true);
  ASSERT_TRUE(font->Valid());
  const GlyphAtlas* a = font->Atlas(16);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(font->Atlas(16), a);
  EXPECT_NE(font->Atlas(17), a);
  EXPECT_TRUE(a->Find('A').present);
  EXPECT_TRUE(a->Find(0xE9).present);  // é
  EXPECT_GT(a->ascent, 0.0f);
  EXPECT_LT(a->descent, 0.0f);
  EXPECT_FALSE(a->image.IsBlank());
}

}  // namespace
}  // namespace fw
