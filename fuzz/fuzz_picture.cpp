// Feeds arbitrary bytes to the picture decoder with the limits of downloaded pictures
// (cross-promotion art). It must never crash, never take more memory than the limits
// allow, and what it accepts must be a whole RGBA picture within them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/render/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fw::ImageLimits limits = fw::ImageLimits::Downloaded();
  fw::Image out;
  std::string error;
  const bool ok = fw::ImageCodec::Decode(std::span<const uint8_t>(data, size), out, error, limits);
  if (!ok) {
    if (error.empty() || !out.Empty()) std::abort();
    return 0;
  }
  if (!error.empty()) std::abort();
  if (out.width <= 0 || out.height <= 0 || out.width > limits.maxWidth || out.height > limits.maxHeight) std::abort();
  if (out.pixels.size() != static_cast<size_t>(out.width) * out.height * 4) std::abort();
  return 0;
}
