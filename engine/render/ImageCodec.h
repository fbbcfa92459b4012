#pragma once
// Decoding PNG and JPEG pictures into Image, and writing Image as PNG.
//
// Decoding runs on the CPU only (no GPU context needed) and may be called from any
// thread. Bad input never crashes: the call returns false and says why in `error`.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace fw {

// Largest picture a decode accepts, in pixels per side. The header is checked before
// any pixel memory is allocated.
struct ImageLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;

  // Pictures that come from the network (cross-promotion art, ad creatives).
  static ImageLimits Downloaded() { return {2048, 2048}; }
  // Pictures shipped with the game.
  static ImageLimits Asset() { return {4096, 4096}; }
};

class ImageCodec {
 public:
  // Decodes a PNG or JPEG held in memory into RGBA8 (grey and RGB pictures get
  // alpha 255). Other formats, truncated or corrupt data and pictures larger than
  // `limits` are rejected: returns false, leaves `out` untouched and fills `error`.
  static bool Decode(std::span<const std::uint8_t> bytes, Image& out, std::string& error,
                     ImageLimits limits = ImageLimits::Downloaded());

  // The picture's size from its header alone (no pixel memory), with the checks of
  // Decode up to the limits: false with `error` for data that is no PNG or JPEG or
  // whose header is broken. A true answer does not promise that Decode succeeds.
  static bool ReadSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string& error);

  // Reads and decodes a file. The error text names the path.
  static bool LoadFile(const std::string& path, Image& out, std::string& error,
                       ImageLimits limits = ImageLimits::Asset());

  // PNG file bytes of `image`; empty for an empty image.
  static std::vector<std::uint8_t> EncodePng(const Image& image);
  // Writes `image` as a PNG file (folders must exist). The error text names the path.
  static bool WritePng(const std::string& path, const Image& image, std::string& error);
};

}  // namespace fw
