/*
 * Reads, writes, compares and builds pictures held as tightly packed RGBA bytes. Pixel (x, y)
 * starts at byte (y * width + x) * 4, so in a picture 4 wide, (1, 2) starts at byte 36.
 * Single-pixel access checks its range, while the whole-picture loops rely on `pixels` matching
 * width and height.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace fw {

Color32 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color32(0);
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  return Color32(p[0], p[1], p[2], p[3]);
}

void Image::Set(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

bool Image::IsBlank() const {
  if (Empty()) return true;
  const std::size_t n = static_cast<std::size_t>(width) * height;
  // Pixel 0 is the reference, so the loop starts at 1; all four bytes count, including alpha.
  for (std::size_t i = 1; i < n; ++i) {
    if (std::memcmp(&pixels[i * 4], &pixels[0], 4) != 0) return false;
  }
  return true;
}

int Image::CountNear(Color32 color, int tolerance, int x0, int y0, int x1, int y1) const {
  // The box is half-open: x1 and y1 are not counted. One that lies wholly outside the image gives
  // empty loops and 0.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Color32 c = At(x, y);
      if (std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
          std::abs(c.b - color.b) <= tolerance && std::abs(c.a - color.a) <= tolerance) {
        ++count;
      }
    }
  }
  return count;
}

void Image::FlipRows() {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // The two indices meet in the middle: of 5 rows, 0 and 4 then 1 and 3 swap, and row 2 stays. An
  // empty image never enters the loop.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = &pixels[top * row];
    std::uint8_t* b = &pixels[bottom * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

Image Image::Filled(int width, int height, Color32 color) {
  Image image;
  // Negative sizes become 0, which gives an empty image instead of a huge allocation.
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = color.r;
    image.pixels[i + 1] = color.g;
    image.pixels[i + 2] = color.b;
    image.pixels[i + 3] = color.a;
  }
  return image;
}

Image Image::Placeholder() { return Filled(8, 8, Color32(255, 0, 255, 255)); }

}  // namespace fw
