#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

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
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font '" + path + "' cannot be opened; text in this font draws nothing");
    return font;
  }
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

const GlyphAtlas* Font::Atlas(int pixelSize) {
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

  constexpr int kAsciiCount = 0x7F - 0x20;
  constexpr int kLatinCount = 0x100 - 0xA0;
  constexpr int kExtraCount = static_cast<int>(std::size(kExtraCodepoints));
  std::vector<stbtt_packedchar> ascii(kAsciiCount), latin(kLatinCount), extra(kExtraCount);
  std::vector<int> extraCodes(std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
  stbtt_pack_range ranges[3] = {};
  ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
  ranges[0].first_unicode_codepoint_in_range = 0x20;
  ranges[0].num_chars = kAsciiCount;
  ranges[0].chardata_for_range = ascii.data();
  ranges[1] = ranges[0];
  ranges[1].first_unicode_codepoint_in_range = 0xA0;
  ranges[1].num_chars = kLatinCount;
  ranges[1].chardata_for_range = latin.data();
  ranges[2] = ranges[0];
  ranges[2].first_unicode_codepoint_in_range = 0;
  ranges[2].array_of_unicode_codepoints = extraCodes.data();
  ranges[2].num_chars = kExtraCount;
  ranges[2].chardata_for_range = extra.data();

  // Smallest square power-of-two atlas the glyphs fit in.
  std::vector<std::uint8_t> alpha;
  int side = 128;
  bool packed = false;
  for (; side <= 4096 && !packed; side *= 2) {
    alpha.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, alpha.data(), side, side, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&ctx, 1, 1);
    packed = stbtt_PackFontRanges(&ctx, data_.data(), 0, ranges, 3) != 0;
    stbtt_PackEnd(&ctx);
    if (packed) break;
  }
  if (!packed) {
    Log::Error("Font '" + path_ + "': glyphs at size " + std::to_string(pixelSize) +
               " do not fit an atlas; text at this size draws nothing");
    atlas->image = Image::Filled(1, 1, Color32(255, 255, 255, 0));
    GlyphAtlas* result = atlas.get();
    atlases_.emplace(pixelSize, std::move(atlas));
    return result;
  }

  atlas->image.width = side;
  atlas->image.height = side;
  atlas->image.pixels.resize(static_cast<std::size_t>(side) * side * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    std::uint8_t* p = &atlas->image.pixels[i * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = alpha[i];
  }

  auto toInfo = [&](const std::vector<stbtt_packedchar>& chars, int index) {
    float x = 0.0f, y = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(chars.data(), side, side, index, &x, &y, &q, 0);
    GlyphInfo g;
    g.min = {q.x0, q.y0};
    g.max = {q.x1, q.y1};
    g.uvMin = {q.s0, q.t0};
    g.uvMax = {q.s1, q.t1};
    g.advance = chars[index].xadvance;
    g.present = true;
    return g;
  };
  for (int i = 0; i < kAsciiCount; ++i) {
    atlas->latin[0x20 + i] = toInfo(ascii, i);
  }
  for (int i = 0; i < kLatinCount; ++i) {
    if (stbtt_FindGlyphIndex(&info, 0xA0 + i) != 0) atlas->latin[0xA0 + i] = toInfo(latin, i);
  }
  for (int i = 0; i < kExtraCount; ++i) {
    if (stbtt_FindGlyphIndex(&info, extraCodes[i]) != 0) {
      atlas->extra[static_cast<std::uint32_t>(extraCodes[i])] = toInfo(extra, i);
    }
  }
  // Tab advances like four spaces and shows nothing.
  atlas->latin['\t'] = atlas->latin[' '];
  atlas->latin['\t'].advance *= 4.0f;

  GlyphAtlas* result = atlas.get();
  atlases_.emplace(pixelSize, std::move(atlas));
  return result;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
  if (!valid_) return 0.0f;
  const stbtt_fontinfo& info = face_->info;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(ClampPixelSize(pixelSize)));
  return stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right)) * scale;
}

TextureHandle Font::AtlasTexture(int pixelSize, RenderDevice& device) {
  const GlyphAtlas* constAtlas = Atlas(pixelSize);
  if (!constAtlas) return {};
  GlyphAtlas* atlas = atlases_.at(constAtlas->pixelSize).get();
  if (atlas->texture && atlas->device == &device) return atlas->texture;
  TextureOptions options;
  options.filter = TextureFilter::Linear;
  atlas->texture = device.CreateTexture(atlas->image, options);
  atlas->device = &device;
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
