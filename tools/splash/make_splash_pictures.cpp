// Draws the start-up pictures of the game and writes them as PNG files:
//   <out>/Splash.png             1280 × 720, the title "FERROWIND" over a dusk sky
//   <out>/LoadingBackground.png  1280 × 720, the same sky, darker, without the title
//
// Build and run from the repository root (needs the stb headers and DejaVu Sans Bold,
// both installed by scripts/deps.sh):
//   g++ -std=c++20 -O2 -I/usr/include/stb tools/splash/make_splash_pictures.cpp -o /tmp/make_splash_pictures
//   /tmp/make_splash_pictures assets/textures [path/to/DejaVuSans-Bold.ttf]
// The output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A small deterministic hash in 0..1, for the stars and the film grain.
float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

class Canvas {
 public:
  Canvas() : pixels_(static_cast<size_t>(kWidth) * kHeight) {}
  Rgb& At(int x, int y) { return pixels_[static_cast<size_t>(y) * kWidth + x]; }
  void Blend(int x, int y, Rgb c, float alpha) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || alpha <= 0.0f) return;
    Rgb& p = At(x, y);
    p = Mix(p, c, std::min(alpha, 1.0f));
  }
  bool Write(const std::string& path) const {
    std::vector<uint8_t> bytes(pixels_.size() * 3);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      const Rgb& p = pixels_[i];
      bytes[i * 3 + 0] = static_cast<uint8_t>(std::clamp(p.r, 0.0f, 1.0f) * 255.0f + 0.5f);
      bytes[i * 3 + 1] = static_cast<uint8_t>(std::clamp(p.g, 0.0f, 1.0f) * 255.0f + 0.5f);
      bytes[i * 3 + 2] = static_cast<uint8_t>(std::clamp(p.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return stbi_write_png(path.c_str(), kWidth, kHeight, 3, bytes.data(), kWidth * 3) != 0;
  }

 private:
  std::vector<Rgb> pixels_;
};

// Dusk sky: deep blue at the top, a rust-orange glow at the horizon, a dark ridge of
// hills, a few stars, and pale wind streaks sweeping across. `dim` darkens it all.
void PaintSky(Canvas& c, float dim) {
  const Rgb top{0.04f, 0.06f, 0.14f}, middle{0.16f, 0.20f, 0.34f}, glow{0.78f, 0.38f, 0.16f};
  const Rgb ground{0.05f, 0.05f, 0.07f};
  for (int y = 0; y < kHeight; ++y) {
    const float v = static_cast<float>(y) / (kHeight - 1);
    for (int x = 0; x < kWidth; ++x) {
      const float u = static_cast<float>(x) / (kWidth - 1);
      Rgb sky = Mix(top, middle, Smooth(0.0f, 0.55f, v));
      sky = Mix(sky, glow, Smooth(0.45f, 0.78f, v) * (0.75f + 0.25f * std::sin(u * 3.1f)));
      // The ridge line: two slow waves.
      const float ridge = 0.80f - 0.05f * std::sin(u * 5.0f + 0.7f) - 0.025f * std::sin(u * 13.0f + 2.0f);
      if (v > ridge) sky = Mix(sky, ground, Smooth(ridge, ridge + 0.004f, v));
      // Stars in the upper sky.
      if (v < 0.45f && Hash(x, y) > 0.9992f) sky = Mix(sky, Rgb{0.9f, 0.92f, 1.0f}, 0.8f * (1.0f - v / 0.45f));
      // Vignette.
      const float dx = u - 0.5f, dy = v - 0.5f;
      const float vignette = 1.0f - 0.55f * Smooth(0.2f, 0.75f, std::sqrt(dx * dx + dy * dy));
      const float grain = 1.0f + (Hash(x + 7919, y + 104729) - 0.5f) * 0.006f;
      const float k = vignette * grain * (1.0f - dim);
      c.At(x, y) = {sky.r * k, sky.g * k, sky.b * k};
    }
  }
  // Wind streaks: thin bright curves, fading at both ends.
  const struct {
    float y0, amp, freq, phase, alpha;
  } streaks[] = {{0.30f, 0.035f, 4.0f, 0.0f, 0.20f},
                 {0.36f, 0.030f, 4.6f, 1.3f, 0.14f},
                 {0.62f, 0.025f, 3.4f, 2.2f, 0.16f},
                 {0.68f, 0.020f, 5.2f, 0.4f, 0.10f}};
  for (const auto& s : streaks) {
    for (int x = 0; x < kWidth; ++x) {
      const float u = static_cast<float>(x) / (kWidth - 1);
      const float yc = (s.y0 + s.amp * std::sin(u * s.freq + s.phase)) * kHeight;
      const float fade = Smooth(0.0f, 0.3f, u) * Smooth(1.0f, 0.7f, u) * (1.0f - dim);
      for (int y = static_cast<int>(yc) - 3; y <= static_cast<int>(yc) + 3; ++y) {
        const float d = std::fabs(static_cast<float>(y) - yc);
        c.Blend(x, y, Rgb{0.85f, 0.90f, 1.0f}, s.alpha * fade * std::max(0.0f, 1.0f - d / 2.5f));
      }
    }
  }
}

// Text coverage (0..1 per pixel) of one line laid out with the font at `pixelHeight`,
// centred at (cx, baseline).
std::vector<float> Coverage(const stbtt_fontinfo& font, const std::string& text, float pixelHeight, float letterSpacing,
                            int cx, int baseline) {
  std::vector<float> cover(static_cast<size_t>(kWidth) * kHeight, 0.0f);
  const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  float width = 0.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, text[i], &advance, &lsb);
    width += advance * scale + (i + 1 < text.size() ? letterSpacing : 0.0f);
    if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
  }
  float pen = cx - width / 2.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, scale, scale, text[i], &w, &h, &xoff, &yoff);
    const int ox = static_cast<int>(std::lround(pen)) + xoff;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = ox + x, py = baseline + yoff + y;
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
        float& slot = cover[static_cast<size_t>(py) * kWidth + px];
        slot = std::max(slot, bitmap[y * w + x] / 255.0f);
      }
    stbtt_FreeBitmap(bitmap, nullptr);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, text[i], &advance, &lsb);
    pen += advance * scale + letterSpacing;
    if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
  }
  return cover;
}

// A soft copy of `cover`, spread by `radius` pixels (a box blur run twice each way).
std::vector<float> Spread(const std::vector<float>& cover, int radius) {
  std::vector<float> a = cover, b(cover.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        float sum = 0.0f;
        for (int k = -radius; k <= radius; ++k) sum += a[static_cast<size_t>(y) * kWidth + std::clamp(x + k, 0, kWidth - 1)];
        b[static_cast<size_t>(y) * kWidth + x] = sum / (2 * radius + 1);
      }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        float sum = 0.0f;
        for (int k = -radius; k <= radius; ++k) sum += b[static_cast<size_t>(std::clamp(y + k, 0, kHeight - 1)) * kWidth + x];
        a[static_cast<size_t>(y) * kWidth + x] = sum / (2 * radius + 1);
      }
  }
  return a;
}

// The title: a warm glow behind, a dark drop shadow, then brushed-steel letters lit
// from above with an orange rim at the bottom.
void PaintTitle(Canvas& c, const stbtt_fontinfo& font) {
  const int baseline = 392;
  const float height = 168.0f;
  const std::vector<float> title = Coverage(font, "FERROWIND", height, 6.0f, kWidth / 2, baseline);
  const std::vector<float> glow = Spread(title, 18);
  std::vector<float> shadowSource(title.size(), 0.0f);
  for (int y = 0; y + 8 < kHeight; ++y)
    for (int x = 0; x + 6 < kWidth; ++x)
      shadowSource[static_cast<size_t>(y + 8) * kWidth + x + 6] = title[static_cast<size_t>(y) * kWidth + x];
  const std::vector<float> shadow = Spread(shadowSource, 4);

  const int capTop = baseline - static_cast<int>(height * 0.73f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      c.Blend(x, y, Rgb{1.0f, 0.55f, 0.20f}, glow[i] * 0.35f);
      c.Blend(x, y, Rgb{0.0f, 0.0f, 0.02f}, shadow[i] * 0.75f);
      if (title[i] <= 0.0f) continue;
      const float t = std::clamp(static_cast<float>(y - capTop) / (baseline - capTop), 0.0f, 1.0f);
      Rgb steel = Mix(Rgb{0.96f, 0.97f, 1.0f}, Rgb{0.52f, 0.58f, 0.66f}, Smooth(0.0f, 0.55f, t));
      steel = Mix(steel, Rgb{0.96f, 0.62f, 0.30f}, Smooth(0.70f, 1.0f, t) * 0.8f);
      // Fine horizontal brushing.
      const float brush = 1.0f + (Hash(x / 3, y) - 0.5f) * 0.06f;
      c.Blend(x, y, Rgb{steel.r * brush, steel.g * brush, steel.b * brush}, title[i]);
    }

  // A thin rule under the title and a tagline.
  for (int x = 430; x < 850; ++x) {
    const float u = static_cast<float>(x - 430) / 420.0f;
    const float a = Smooth(0.0f, 0.2f, u) * Smooth(1.0f, 0.8f, u);
    c.Blend(x, baseline + 34, Rgb{0.96f, 0.62f, 0.30f}, 0.9f * a);
    c.Blend(x, baseline + 35, Rgb{0.96f, 0.62f, 0.30f}, 0.5f * a);
  }
  const std::vector<float> tag = Coverage(font, "HOLD THE LINE", 30.0f, 9.0f, kWidth / 2, baseline + 84);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      c.Blend(x, y, Rgb{0.80f, 0.84f, 0.92f}, tag[i] * 0.85f);
    }
}

std::string FindFont(int argc, char** argv) {
  if (argc > 2) return argv[2];
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"}) {
    if (std::ifstream(p).good()) return p;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [DejaVuSans-Bold.ttf]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  const std::string fontPath = FindFont(argc, argv);
  std::ifstream in(fontPath, std::ios::binary);
  const std::vector<unsigned char> fontData((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (fontData.empty() || !stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
    std::fprintf(stderr, "cannot read the font \"%s\"\n", fontPath.c_str());
    return 1;
  }

  Canvas splash;
  PaintSky(splash, 0.0f);
  PaintTitle(splash, font);
  Canvas loading;
  PaintSky(loading, 0.45f);

  bool ok = splash.Write(out + "/Splash.png");
  ok = loading.Write(out + "/LoadingBackground.png") && ok;
  if (!ok) {
    std::fprintf(stderr, "cannot write into \"%s\"\n", out.c_str());
    return 1;
  }
  std::printf("wrote %s/Splash.png and %s/LoadingBackground.png\n", out.c_str(), out.c_str());
  return 0;
}
