#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include <glm/common.hpp>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/AssetFile.h"
#include "engine/log/Log.h"
#include "engine/render/RenderDevice.h"

namespace fw {

struct Font::Face {
  stbtt_fontinfo info;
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
  font->data_ = std::move(bytes);
  font->face_ = std::make_unique<Face>();
  const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->face_->info, font->data_.data(), offset)) {
    Log::Error("Font '" + path + "' is not a usable TrueType font; text in this font draws nothing");
    font->face_.reset();
    font->data_.clear();
    return font;
  }
  font->valid_ = true;
  return font;
}

std::shared_ptr<Font> Font::Get(const std::string& path) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<Font>> cache;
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
  slot = Get(path);
  return slot;
}

int Font::ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, 4, 160); }

GlyphAtlas* Font::Atlas(int pixelSize) {
  if (!valid_) return nullptr;
  pixelSize = ClampPixelSize(pixelSize);
  auto it = atlases_.find(pixelSize);
  if (it != atlases_.end()) return it->second.get();

  const stbtt_fontinfo& info = face_->info;
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->pixelSize = pixelSize;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas->ascent = ascent * scale;
  atlas->descent = descent * scale;
  atlas->lineHeight = (ascent - descent + lineGap) * scale;

  // Metrics and a cell for every glyph held: ASCII always, the rest when the font has it.
  std::vector<GlyphInfo*> entries;
  auto add = [&](std::uint32_t cp, bool always) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (index == 0 && !always) return;
    GlyphInfo& g = cp < atlas->latin.size() ? atlas->latin[cp] : atlas->extra[cp];
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    g.present = true;
    g.glyphIndex = index;
    g.advance = advance * scale;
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
    for (std::size_t i = 0; i < entries.size(); ++i) {
      rects[i] = stbrp_rect{};
      rects[i].id = static_cast<int>(i);
      rects[i].w = entries[i]->cellSize.x + 1;
      rects[i].h = entries[i]->cellSize.y + 1;
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(side));
    stbrp_context ctx;
    stbrp_init_target(&ctx, side, side, nodes.data(), side);
    if (stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1) {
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
    GlyphAtlas* result = atlas.get();
    atlases_.emplace(pixelSize, std::move(atlas));
    return result;
  }
  const float inv = 1.0f / static_cast<float>(side);
  for (const stbrp_rect& r : rects) {
    GlyphInfo& g = *entries[static_cast<std::size_t>(r.id)];
    g.cell = {r.x, r.y};
    g.uvMin = glm::vec2(g.cell) * inv;
    g.uvMax = glm::vec2(g.cell + g.cellSize) * inv;
  }
  atlas->width = atlas->height = side;
  atlas->coverage.assign(static_cast<std::size_t>(side) * side, 0);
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
  g.rasterised = true;
  const int w = g.cellSize.x, h = g.cellSize.y;
  if (w <= 0 || h <= 0 || g.cell.x + w > atlas.width || g.cell.y + h > atlas.height) return g;
  const stbtt_fontinfo& info = face_->info;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(atlas.pixelSize));
  stbtt_MakeGlyphBitmap(&info, &atlas.coverage[static_cast<std::size_t>(g.cell.y) * atlas.width + g.cell.x], w, h,
                        atlas.width, scale, scale, g.glyphIndex);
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
  if (!valid_) return 0.0f;
  const stbtt_fontinfo& info = face_->info;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(ClampPixelSize(pixelSize)));
  return stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right)) * scale;
}

TextureHandle Font::AtlasTexture(int pixelSize, RenderDevice& device) {
  GlyphAtlas* atlas = Atlas(pixelSize);
  if (!atlas) return {};
  // A new texture gets every glyph rasterised so far, an existing one what is new.
  glm::ivec2 from = atlas->dirtyMin, to = atlas->dirtyMax;
  if (!atlas->texture || atlas->device != &device) {
    TextureOptions options;
    options.filter = TextureFilter::Linear;
    atlas->texture = device.CreateBlankTexture({atlas->width, atlas->height}, options);
    atlas->device = &device;
    from = atlas->usedMin;
    to = atlas->usedMax;
  }
  if (atlas->texture && to.x > from.x && to.y > from.y) {
    device.UpdateTextureRegion(atlas->texture, from, atlas->Pixels(from, to - from));
  }
  atlas->dirtyMin = {atlas->width, atlas->height};
  atlas->dirtyMax = {0, 0};
  return atlas->texture;
}

void Font::ReleaseTextures(RenderDevice& device) {
  for (auto& [size, atlas] : atlases_) {
    if (atlas->device == &device && atlas->texture) {
      device.DestroyTexture(atlas->texture);
      atlas->texture = {};
      atlas->device = nullptr;
    }
  }
}

}  // namespace fw
