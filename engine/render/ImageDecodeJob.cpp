/*
 * Decodes the job's bytes, shrinks the picture to its bound and publishes the outcome through
 * done_.
 */
#include "engine/render/ImageDecodeJob.h"

#include <span>

#include "engine/render/ImageScaler.h"

namespace fw {

void ImageDecodeJob::Run() {
  Image decoded;
  std::string error;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_.data());
  if (ImageCodec::Decode(std::span(data, bytes_.size()), decoded, error, limits_)) {
    const glm::ivec2 kept = ImageScaler::FitSize(decoded.width, decoded.height, maxSize_);
    image_ = kept.x == decoded.width && kept.y == decoded.height ? std::move(decoded)
                                                                 : ImageScaler::Shrink(decoded, maxSize_);
  } else {
    // Never left empty here, because Succeeded takes an empty error_ as success.
    error_ = error.empty() ? "picture could not be decoded" : error;
  }
  std::string().swap(bytes_);  // the file bytes are no longer needed
  // Stays last: the release makes image_ and error_ visible to a thread whose acquire load sees
  // true.
  done_.store(true, std::memory_order_release);
}

}  // namespace fw
