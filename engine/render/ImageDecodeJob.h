#pragma once
// One picture on its way through ImageDecodeQueue: made by ImageDecodeQueue::Decode,
// polled from the thread that made it.
//
//   auto job = fw::ImageDecodeQueue::Decode(std::move(bytes), fw::ImageLimits::Downloaded(), {1040, 520});
//   ... each frame: if (job->IsDone()) { job->Succeeded() ? use(job->TakeImage()) : log(job->Error()); }
//
// Dropping the last reference to a job that has not started abandons it: the worker
// skips it (and its bytes are freed at once).
#include <atomic>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"

namespace fw {

class ImageDecodeJob {
 public:
  ImageDecodeJob(std::string bytes, ImageLimits limits, glm::ivec2 maxSize)
      : bytes_(std::move(bytes)), limits_(limits), maxSize_(maxSize) {}
  ImageDecodeJob(const ImageDecodeJob&) = delete;
  ImageDecodeJob& operator=(const ImageDecodeJob&) = delete;

  // True once the picture is decoded or has failed. One atomic load.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // After IsDone: whether a picture came out, and why not (ImageCodec's words).
  bool Succeeded() const { return IsDone() && error_.empty(); }
  const std::string& Error() const { return error_; }
  // After IsDone: the decoded, shrunk picture, moved out (empty on failure or when
  // taken before).
  Image TakeImage() { return IsDone() ? std::move(image_) : Image{}; }

  // Decode, shrink, publish: called once, by ImageDecodeQueue's worker thread only.
  void Run();

 private:

  std::string bytes_;
  ImageLimits limits_;
  glm::ivec2 maxSize_;
  // Written by the worker before done_ is stored (release); read after it is loaded.
  Image image_;
  std::string error_;
  std::atomic<bool> done_{false};
};

}  // namespace fw
