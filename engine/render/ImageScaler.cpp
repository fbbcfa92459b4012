/*
 * Reduces RGBA8 pictures with a box filter in integer arithmetic. FitSize clamps each side on its
 * own; Shrink then splits the source into one block per output pixel and averages each block.
 * Since no side ever grows, a block holds at least one source pixel, so the pixel count it divides
 * by is never zero.
 */
#include "engine/render/ImageScaler.h"

#include <algorithm>
#include <cstdint>

namespace fw {

glm::ivec2 ImageScaler::FitSize(int width, int height, glm::ivec2 maxSize) {
  return {maxSize.x > 0 ? std::min(width, maxSize.x) : width, maxSize.y > 0 ? std::min(height, maxSize.y) : height};
}

Image ImageScaler::Shrink(const Image& image, glm::ivec2 maxSize) {
  const glm::ivec2 size = FitSize(image.width, image.height, maxSize);
  if (image.Empty() || (size.x == image.width && size.y == image.height)) return image;
  Image out;
  out.width = size.x;
  out.height = size.y;
  out.pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  for (int oy = 0; oy < size.y; ++oy) {
    // Source rows [y0, y1) and columns [x0, x1) fall into this output pixel; every
    // source pixel belongs to exactly one output pixel.
    const int y0 = static_cast<int>(static_cast<std::int64_t>(oy) * image.height / size.y);
    // The end of one block is the start of the next: 5 rows into 2 give [0, 2) and [2, 5).
    const int y1 = static_cast<int>(static_cast<std::int64_t>(oy + 1) * image.height / size.y);
    for (int ox = 0; ox < size.x; ++ox) {
      const int x0 = static_cast<int>(static_cast<std::int64_t>(ox) * image.width / size.x);
      const int x1 = static_cast<int>(static_cast<std::int64_t>(ox + 1) * image.width / size.x);
      std::uint64_t r = 0, g = 0, b = 0, a = 0;
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
          r += std::uint64_t{p[0]} * p[3];
          g += std::uint64_t{p[1]} * p[3];
          b += std::uint64_t{p[2]} * p[3];
          a += p[3];
        }
      }
      const std::uint64_t count = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
      std::uint8_t* q = out.pixels.data() + (static_cast<std::size_t>(oy) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(ox)) * 4;
      // A wholly transparent block has no colour weight to divide by.
      if (a == 0) {
        q[0] = q[1] = q[2] = q[3] = 0;
        continue;
      }
      // Dividing by the summed alpha undoes the weighting, and adding half the divisor rounds to
      // nearest. Red 200 at alpha 255 beside red 0 at alpha 0 sums to r = 51000, a = 255: red
      // stays 200 and alpha becomes (255 + 1) / 2 = 128.
      q[0] = static_cast<std::uint8_t>((r + a / 2) / a);
      q[1] = static_cast<std::uint8_t>((g + a / 2) / a);
      q[2] = static_cast<std::uint8_t>((b + a / 2) / a);
      q[3] = static_cast<std::uint8_t>((a + count / 2) / count);
    }
  }
  return out;
}

}  // namespace fw
