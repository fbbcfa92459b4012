#pragma once
// Shrinking decoded pictures to the largest size they are shown at, so memory holds
// no pixel the screen cannot show.
//
// The bound applies to each side on its own: a picture drawn stretched to fill its
// rectangle needs at most the rectangle's pixels across and down, whatever its own
// shape. Pictures are never enlarged. Any thread; pure functions.
#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace fw {

class ImageScaler {
 public:
  ImageScaler() = delete;

  // The size a `width` × `height` picture keeps under `maxSize` (a side of 0 or less
  // is not bounded).
  static glm::ivec2 FitSize(int width, int height, glm::ivec2 maxSize);

  // `image` reduced to FitSize: each new pixel is the average of the source pixels
  // it covers (a box filter, alpha weighted as the colours are). Returns a copy of
  // the same size when nothing needs shrinking. Cost: one read of every source pixel.
  static Image Shrink(const Image& image, glm::ivec2 maxSize);
};

}  // namespace fw
