#pragma once
// A decoded picture in memory: 8-bit RGBA, rows from top to bottom.
//
// Images are plain values without any GPU object; decoding (ImageCodec) and GPU upload
// (RenderDevice::CreateTexture) are separate steps, so headless code can decode and
// tests can inspect pixels.
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace fw {

using Color32 = glm::u8vec4;  // r, g, b, a in 0..255

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, row 0 is the top row

  bool Empty() const { return width <= 0 || height <= 0; }

  // Pixel at column x, row y ((0,0) is top-left). Out of range reads give (0,0,0,0).
  Color32 At(int x, int y) const;
  void Set(int x, int y, Color32 color);

  // True when every pixel has the same colour (also true for an empty image).
  bool IsBlank() const;
  // Number of pixels whose colour is within `tolerance` (per channel) of `color`,
  // inside the given box (clamped to the image).
  int CountNear(Color32 color, int tolerance, int x0, int y0, int x1, int y1) const;

  // Reverses the row order in place (GPU read-back delivers bottom row first).
  void FlipRows();

  static Image Filled(int width, int height, Color32 color);
  // The picture shown in place of one that could not be loaded: 8 × 8 magenta.
  static Image Placeholder();
};

}  // namespace fw
