/*
 * Loads fonts from byte buffers and checks both the exact metrics of a tiny known font and the
 * handling of damaged ones. The broken inputs are cut or altered copies of the same font plus a
 * stored corpus file, and each one that still loads is taken through atlas, glyph and layout
 * calls.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/TextLayout.h"

namespace fw {
namespace {

// The path is relative to the source tree. A missing file gives an empty vector, which the first
// test rules out before using it.
std::vector<std::uint8_t> Bytes(const std::string& relative) {
  std::ifstream in(std::string(FW_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fuzzer's seed font (tools/fuzz/make_font_seed.py): 1000 units per em, 'A' a square
// advancing 700 units, 'g' a triangle, the pair A-g kerned by -80 units.
TEST(Font, ASmallTrueTypeFileLaysOutWithItsMetrics) {
  const std::vector<std::uint8_t> tiny = Bytes("fuzz/corpus/font/tiny.ttf");
  ASSERT_FALSE(tiny.empty());
  std::shared_ptr<Font> font = Font::FromBytes(tiny, "tiny.ttf");
  ASSERT_TRUE(font->Valid());
  GlyphAtlas* atlas = font->Atlas(20);
  ASSERT_NE(atlas, nullptr);
  const GlyphInfo& a = font->Glyph(*atlas, 'A');
  // 700 units at 20 px per 1000 units make 14 px; the kerning below is -80 * 20 / 1000 = -1.6.
  EXPECT_NEAR(a.advance, 14.0f, 0.01f);
  EXPECT_EQ(a.cellSize, glm::ivec2(10, 14)) << "x 100..600 and y 0..700 units at 20 px per 1000";
  EXPECT_NEAR(font->Kerning('A', 'g', 20), -1.6f, 0.01f);
  int covered = 0;
  for (int y = 0; y < a.cellSize.y; ++y)
    for (int x = 0; x < a.cellSize.x; ++x)
      covered += atlas->coverage[static_cast<std::size_t>(a.cell.y + y) * atlas->width + a.cell.x + x] > 200;
  EXPECT_EQ(covered, 10 * 14) << "the square fills its cell";
}

TEST(Font, BrokenFilesNeverReadOutsideThemselves) {
  Log::SetTerminal(false);
  const std::vector<std::uint8_t> tiny = Bytes("fuzz/corpus/font/tiny.ttf");
  std::vector<std::vector<std::uint8_t>> files = {
      {},
      {'t', 'r', 'u', 'e', 0, 0},
      // Found by fuzz_font: stb_truetype read past the end of this file.
      Bytes("fuzz/corpus/font/stb_overflow.ttf"),
  };
  // Cuts the font at 12, 32, 52 bytes and so on, so the end falls inside many different
  // structures.
  for (std::size_t n = 12; n < tiny.size(); n += 20) files.emplace_back(tiny.begin(), tiny.begin() + n);
  std::vector<std::uint8_t> badOffsets = tiny;  // every table said to start far past the end
  // The table directory starts at byte 12 with 16 bytes per entry, and byte 8 of an entry is the
  // high byte of its big-endian offset. Nine entries are changed, each to an offset of at least
  // 0x7F000000.
  for (std::size_t entry = 12; entry + 16 <= 12 + 16 * 9; entry += 16) badOffsets[entry + 8] = 0x7F;
  files.push_back(badOffsets);
  for (const auto& bytes : files) {
    SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
    std::shared_ptr<Font> font = Font::FromBytes(bytes, "broken.ttf");
    // Either outcome is accepted, as a damaged file may still load. A rejected font must give no
    // atlas, and a loaded one must get through the calls below.
    if (!font->Valid()) {
      EXPECT_EQ(font->Atlas(16), nullptr);
      continue;
    }
    GlyphAtlas* atlas = font->Atlas(16);
    ASSERT_NE(atlas, nullptr);
    // The results are ignored; the calls are there to make the font code read glyph data.
    for (std::uint32_t cp : {0x41u, 0x67u, 0x20ACu}) font->Glyph(*atlas, cp);
    EXPECT_GE(TextLayout::MeasureWidth(*font, "Ag", 16), 0.0f);
  }
  Log::SetTerminal(true);
}

}  // namespace
}  // namespace fw
