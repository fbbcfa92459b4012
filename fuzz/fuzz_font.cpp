// Feeds arbitrary bytes to the font reader as a .ttf file, then lays out and
// rasterises a line of text at two sizes. It must never crash; an unusable font is
// invalid and draws nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fw::Log::SetTerminal(false), true);
  (void)quiet;
  std::shared_ptr<fw::Font> font = fw::Font::FromBytes(std::vector<uint8_t>(data, data + size), "fuzz.ttf");
  if (!font->Valid()) {
    if (font->Atlas(16)) std::abort();
    return 0;
  }
  for (int pixels : {12, 40}) {
    fw::GlyphAtlas* atlas = font->Atlas(pixels);
    if (!atlas) std::abort();
    for (std::uint32_t cp : {0x41u, 0x67u, 0x3Fu, 0x20u, 0xE9u, 0x20ACu}) font->Glyph(*atlas, cp);
    (void)font->Kerning('A', 'V', pixels);
    (void)fw::TextLayout::MeasureWidth(*font, "Ferrowind 1:05", pixels);
  }
  return 0;
}
