/*
 * Loads a font into memory, lays out one glyph picture per pixel size and copies its pixels to a
 * texture as they are needed. Atlas measures and packs the cells, Glyph fills a cell on first use
 * and widens two boxes, and AtlasTexture uploads one of them: the dirty box holds what changed
 * since the last upload, the used box all that was ever drawn. The sizes share one FreeType face
 * that keeps the size last set, so SetSize has to come before each LoadOutline.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <glm/common.hpp>
#include <stb_rect_pack.h>

#include "engine/core/AssetFile.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"

namespace fw {

// FreeType reads the font file: it checks every table and outline against the file's
// bounds (stb_truetype trusts them and reads past the end of a broken file). Each font
// has its own library instance, so fonts may be loaded on any thread.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Zero matches no clamped size, so the first SetSize always reaches FreeType.
  int sizeSet = 0;  // the pixel size the face is set to

  // The face goes before the library that made it. Either may be null when FromBytes stopped
  // partway.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  // Scales the face's outlines to `pixelSize` pixels per em; false when it cannot.
  bool SetSize(int pixelSize) {
    if (sizeSet == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    sizeSet = pixelSize;
    return true;
  }
  // Pixels per font unit: at 24 pixels with 2048 units per em, an ascender of 1900 becomes about
  // 22.3 pixels.
  float Scale(int pixelSize) const { return static_cast<float>(pixelSize) / static_cast<float>(face->units_per_EM); }
  // Loads the scaled, unhinted outline of a glyph; false for none.
  bool LoadOutline(int glyphIndex, FT_Int32 extra = 0) {
    return FT_Load_Glyph(face, static_cast<FT_UInt>(glyphIndex), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | extra) == 0;
  }
};

namespace {

const std::uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                          0x201D, 0x2022, 0x2026, 0x20AC, 0xFFFD};

bool FileExists(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return static_cast<bool>(f);
}

std::vector<std::string> DefaultCandidates(bool bold) {
  const std::string name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  return {
      "/usr/share/fonts/truetype/dejavu/" + name,
      "/usr/share/fonts/dejavu/" + name,
      "/usr/share/fonts/TTF/" + name,
      "/usr/local/share/fonts/" + name,
      "/system/fonts/" + name,
  };
}

}  // namespace

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!AssetFile::Read(path, bytes, why)) {
    Log::Error("Font '" + path + "' cannot be opened (" + why + "); text in this font draws nothing");
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    return font;
  }
  return FromBytes(std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, const std::string& name) {
  const std::string& path = name;
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  // FreeType reads from this buffer without copying it, so the bytes must be in their final place
  // before the face is opened and stay unchanged while it lives. As data_ is declared before
  // face_, it is also destroyed after it.
  font->data_ = std::move(bytes);
  auto face = std::make_unique<Face>();
  // The order matters: each test relies on the one before it, and Scale later divides by
  // units_per_EM.
  const bool usable = !font->data_.empty() && FT_Init_FreeType(&face->library) == 0 &&
                      FT_New_Memory_Face(face->library, font->data_.data(), static_cast<FT_Long>(font->data_.size()), 0,
                                         &face->face) == 0 &&
                      FT_IS_SCALABLE(face->face) && face->face->units_per_EM > 0;
  if (!usable) {
    Log::Error("Font '" + path + "' is not a usable TrueType font; text in this font draws nothing");
    font->data_.clear();
    return font;
  }
  font->face_ = std::move(face);
  font->valid_ = true;
  return font;
}

std::shared_ptr<Font> Font::Get(const std::string& path) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
  // Held during the load as well, so two threads asking for one path cannot both read it. Invalid
  // fonts are cached too, which means a missing file is reported once and not tried again. The key
  // is the path's exact text, so two spellings of one file give two fonts.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Font> font = Load(path);
  cache.emplace(path, font);
  return font;
}

std::string Font::FindDefaultPath(bool bold) {
  for (const std::string& p : DefaultCandidates(bold)) {
    if (FileExists(p)) return p;
  }
  return {};
}

std::shared_ptr<Font> Font::Default(bool bold) {
  static std::mutex mutex;
  static std::shared_ptr<Font> found[2];
  std::lock_guard<std::mutex> lock(mutex);
  std::shared_ptr<Font>& slot = found[bold ? 1 : 0];
  if (slot) return slot;
  const std::string path = FindDefaultPath(bold);
  if (path.empty()) {
    const std::vector<std::string> tried = DefaultCandidates(bold);
    std::string list;
    for (const std::string& p : tried) list += (list.empty() ? "" : ", ") + p;
    Log::Error("UI font not found (tried " + list + "); install fonts-dejavu-core. Text draws nothing");
    slot.reset(new Font());
    slot->path_ = tried.front();
    return slot;
  }
  // Going through Get shares the instance with callers that name the same file. Get takes its own
  // lock inside this one and never calls Default, so the two locks cannot block each other.
  slot = Get(path);
  return slot;
}

int Font::ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, 4, 160); }

GlyphAtlas* Font::Atlas(int pixelSize) {
  if (!valid_) return nullptr;
  // Clamped before the lookup, so sizes 2 and 4 share one atlas.
  pixelSize = ClampPixelSize(pixelSize);
  auto it = atlases_.find(pixelSize);
  if (it != atlases_.end()) return it->second.get();

  Face& face = *face_;
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->pixelSize = pixelSize;
  const bool sized = face.SetSize(pixelSize);
  const float scale = face.Scale(pixelSize);
  const FT_Face f = face.face;
  atlas->ascent = f->ascender * scale;
  atlas->descent = f->descender * scale;
  atlas->lineHeight = f->height * scale;

  // Metrics and a cell for every glyph held: ASCII always, the rest when the font has it.
  std::vector<GlyphInfo*> entries;
  // Records one character's metrics and queues it for packing if it has pixels. The queue holds
  // pointers into latin and extra, so those elements must stay where they are until the cells are
  // placed.
  auto add = [&](std::uint32_t cp, bool always) {
    const int index = static_cast<int>(FT_Get_Char_Index(f, cp));
    // Index 0 is the font's missing-glyph shape. ASCII keeps it, while other characters are left
    // out of the atlas.
    if (index == 0 && !always) return;
    GlyphInfo& g = cp < atlas->latin.size() ? atlas->latin[cp] : atlas->extra[cp];
    g.present = true;
    g.glyphIndex = index;
    if (!sized || !face.LoadOutline(index)) return;
    // The advance is 16.16 fixed point: 786432 gives 12 pixels. It is set before the outline
    // checks, so a space still moves the pen though it gets no cell.
    g.advance = static_cast<float>(f->glyph->linearHoriAdvance) / 65536.0f;
    if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_BBox box;
    FT_Outline_Get_CBox(&f->glyph->outline, &box);
    // Whole pixels round the outline, y down; the rasteriser fills the same box.
    const int x0 = static_cast<int>(std::floor(box.xMin / 64.0)), x1 = static_cast<int>(std::ceil(box.xMax / 64.0));
    // Outline units are 1/64 pixel with y up. For yMax 640 and yMin -130, y0 is -10 and y1 is 3, a
    // cell 13 rows high.
    const int y0 = -static_cast<int>(std::ceil(box.yMax / 64.0)), y1 = -static_cast<int>(std::floor(box.yMin / 64.0));
    if (x1 - x0 > 4 * pixelSize || y1 - y0 > 4 * pixelSize) return;  // a broken outline: no pixels
    g.min = {static_cast<float>(x0), static_cast<float>(y0)};
    g.max = {static_cast<float>(x1), static_cast<float>(y1)};
    g.cellSize = {std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    if (g.cellSize.x > 0 && g.cellSize.y > 0) entries.push_back(&g);
  };
  for (std::uint32_t cp = 0x20; cp < 0x7F; ++cp) add(cp, true);
  for (std::uint32_t cp = 0xA0; cp < 0x100; ++cp) add(cp, false);
  for (std::uint32_t cp : kExtraCodepoints) add(cp, false);

  // Smallest square power-of-two picture all cells fit in, one pixel apart so that
  // filtering never picks up a neighbour.
  std::vector<stbrp_rect> rects(entries.size());
  int side = 128;
  bool packed = false;
  for (; side <= 4096; side *= 2) {
    // The rectangles are filled afresh for each size tried, because the packer writes its results
    // into them.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      rects[i] = stbrp_rect{};
      rects[i].id = static_cast<int>(i);
      rects[i].w = entries[i]->cellSize.x + 1;
      rects[i].h = entries[i]->cellSize.y + 1;
    }
    // One node per pixel of width lets stb pack without rounding widths up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(side));
    stbrp_context ctx;
    stbrp_init_target(&ctx, side, side, nodes.data(), side);
    // A font with no drawable cell packs nothing (stb sorts the list even when empty,
    // and an empty vector's data() is null).
    if (rects.empty() || stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1) {
      packed = true;
      break;
    }
  }
  if (!packed) {
    Log::Error("Font '" + path_ + "': glyphs at size " + std::to_string(pixelSize) +
               " do not fit an atlas; text at this size draws nothing");
    atlas->latin = {};
    atlas->extra.clear();
    atlas->width = atlas->height = 1;
    atlas->coverage.assign(1, 0);
    // The empty atlas is stored as well, so later calls for this size neither pack nor log again.
    GlyphAtlas* result = atlas.get();
    atlases_.emplace(pixelSize, std::move(atlas));
    return result;
  }
  const float inv = 1.0f / static_cast<float>(side);
  for (const stbrp_rect& r : rects) {
    GlyphInfo& g = *entries[static_cast<std::size_t>(r.id)];
    g.cell = {r.x, r.y};
    // The gap pixel is left out: a cell at x 32, 10 wide, in a 128 picture spans u 0.25 to
    // 0.328125.
    g.uvMin = glm::vec2(g.cell) * inv;
    g.uvMax = glm::vec2(g.cell + g.cellSize) * inv;
  }
  atlas->width = atlas->height = side;
  atlas->coverage.assign(static_cast<std::size_t>(side) * side, 0);
  // Inside-out boxes stand for empty ones: the first min and max in Glyph turn them into that
  // glyph's box.
  atlas->dirtyMin = atlas->usedMin = {side, side};
  atlas->dirtyMax = atlas->usedMax = {0, 0};

  // Tab advances like four spaces and shows nothing.
  atlas->latin['\t'] = atlas->latin[' '];
  atlas->latin['\t'].advance *= 4.0f;

  GlyphAtlas* result = atlas.get();
  atlases_.emplace(pixelSize, std::move(atlas));
  return result;
}

const GlyphInfo& Font::Glyph(GlyphAtlas& atlas, std::uint32_t codepoint) {
  GlyphInfo& g = atlas.Entry(codepoint);
  if (g.rasterised || !valid_) return g;
  // Set before the work, so a glyph that fails to render is not tried on every use.
  g.rasterised = true;
  const int w = g.cellSize.x, h = g.cellSize.y;
  // Blank glyphs stop here, and the bounds test keeps the writes below inside coverage.
  if (w <= 0 || h <= 0 || g.cell.x + w > atlas.width || g.cell.y + h > atlas.height) return g;
  Face& face = *face_;
  if (face.SetSize(atlas.pixelSize) && face.LoadOutline(g.glyphIndex, FT_LOAD_RENDER)) {
    const FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer) {
      // The bitmap's place relative to the cell (they agree but for rounding).
      const int dx = slot->bitmap_left - static_cast<int>(g.min.x);
      const int dy = -slot->bitmap_top - static_cast<int>(g.min.y);
      for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int y = row + dy;
        if (y < 0 || y >= h) continue;
        // Rows are pitch bytes apart, which can differ from the bitmap's width.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* dst = &atlas.coverage[static_cast<std::size_t>(g.cell.y + y) * atlas.width + g.cell.x];
        for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
          const int x = col + dx;
          if (x >= 0 && x < w) dst[x] = src[col];
        }
      }
    }
  }
  // One pixel round the cell too: the texture holds undefined pixels until written,
  // and filtering at the glyph's edge reads the (empty) gap beside it.
  const glm::ivec2 lo = glm::max(g.cell - 1, glm::ivec2(0));
  const glm::ivec2 hi = glm::min(g.cell + g.cellSize + 1, glm::ivec2(atlas.width, atlas.height));
  atlas.dirtyMin = glm::min(atlas.dirtyMin, lo);
  atlas.dirtyMax = glm::max(atlas.dirtyMax, hi);
  atlas.usedMin = glm::min(atlas.usedMin, lo);
  atlas.usedMax = glm::max(atlas.usedMax, hi);
  ++atlas.version;
  return g;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
  if (!valid_ || !FT_HAS_KERNING(face_->face)) return 0.0f;
  const FT_Face f = face_->face;
  FT_Vector kern{};
  // Asks for font units, so the result doesn't depend on the size the face is set to and this
  // const method need not change it. At 24 pixels, -100 units of 2048 give about -1.17.
  if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNSCALED, &kern) != 0)
    return 0.0f;
  return static_cast<float>(kern.x) * face_->Scale(ClampPixelSize(pixelSize));
}

TextureHandle Font::AtlasTexture(int pixelSize, RenderDevice& device) {
  GlyphAtlas* atlas = Atlas(pixelSize);
  if (!atlas) return {};
  // A new texture gets every glyph rasterised so far, an existing one what is new.
  glm::ivec2 from = atlas->dirtyMin, to = atlas->dirtyMax;
  // An atlas remembers one texture and its device; asking with another device starts a new texture
  // from the used box.
  if (!atlas->texture || atlas->device != &device) {
    TextureOptions options;
    options.filter = TextureFilter::Linear;
    atlas->texture = device.CreateBlankTexture({atlas->width, atlas->height}, options);
    atlas->device = &device;
    from = atlas->usedMin;
    to = atlas->usedMax;
  }
  // An empty box has its maximum below its minimum, so nothing is uploaded when no glyph was
  // added.
  if (atlas->texture && to.x > from.x && to.y > from.y) {
    device.UpdateTextureRegion(atlas->texture, from, atlas->Pixels(from, to - from));
  }
  // Only the dirty box is emptied. If no texture could be made, the next call starts again from
  // the used box and loses no glyph.
  atlas->dirtyMin = {atlas->width, atlas->height};
  atlas->dirtyMax = {0, 0};
  return atlas->texture;
}

void Font::ReleaseTextures(RenderDevice& device) {
  for (auto& [size, atlas] : atlases_) {
    if (atlas->device == &device && atlas->texture) {
      device.DestroyTexture(atlas->texture);
      // Clearing the handle makes the next AtlasTexture create a texture. The coverage and used
      // box stay, so glyphs are uploaded again without being rasterised again.
      atlas->texture = {};
      atlas->device = nullptr;
    }
  }
}

}  // namespace fw
