#pragma once
// A TrueType font and its glyph atlases, read and rasterised by FreeType.
//
// Each pixel size gets its own atlas (Atlas), kept while the font lives. It holds the
// metrics and the place of every glyph from the start; a glyph's pixels are rasterised
// the first time a layout places it (Glyph), and AtlasTexture uploads what is new, so
// text drawing afterwards only copies quads. Atlases hold U+0020..U+007E,
// U+00A0..U+00FF and a few typographic signs (’ “ ” – — … • €); other characters show
// as '?'.
//
// A font file that is missing or broken (or a path naming a folder, "", a device, a file
// over AssetFile::kMaxBytes) logs an error naming the path; the Font is
// then not Valid() and every layout made with it is empty.
//
// Loading (Load, Get, Default) may happen on any thread; Atlas, AtlasTexture and
// layouts are main-thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderHandles.h"

namespace fw {

class RenderDevice;

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf file. Always returns a font; check Valid().
  static std::shared_ptr<Font> Load(const std::string& path);
  // A font from the bytes of a .ttf file; `name` stands for the path in messages.
  static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, const std::string& name);
  // One shared instance per path for the whole program (labels share atlases).
  static std::shared_ptr<Font> Get(const std::string& path);
  // The engine's UI font (DejaVu Sans, or DejaVu Sans Bold), found in the usual system
  // font folders on the first call and shared afterwards. When not found, logs the
  // paths tried once and returns an invalid font.
  static std::shared_ptr<Font> Default(bool bold = false);
  // Path of the default font file, or "" when none of the known places has it.
  static std::string FindDefaultPath(bool bold);

  bool Valid() const { return valid_; }
  const std::string& Path() const { return path_; }

  // The atlas for `pixelSize` (clamped to 4..160), laid out on the first call;
  // nullptr for an invalid font. The pointer stays valid while the font lives.
  GlyphAtlas* Atlas(int pixelSize);
  // The glyph of `codepoint` in `atlas` (one of this font's), its pixels rasterised
  // into the atlas picture on first use; the '?' glyph for code points the atlas lacks.
  const GlyphInfo& Glyph(GlyphAtlas& atlas, std::uint32_t codepoint);
  // Extra horizontal space between two characters, pixels (usually ≤ 0).
  float Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const;

  // The atlas as a texture on `device`, uploaded on the first call for that device;
  // later calls upload the glyphs rasterised since.
  // Returns none for an invalid font. Call ReleaseTextures before the device goes away
  // if the font outlives it.
  TextureHandle AtlasTexture(int pixelSize, RenderDevice& device);
  void ReleaseTextures(RenderDevice& device);

  static int ClampPixelSize(int pixelSize);

 private:
  struct Face;
  Font() = default;

  std::string path_;
  bool valid_ = false;
  std::vector<std::uint8_t> data_;
  std::unique_ptr<Face> face_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace fw
