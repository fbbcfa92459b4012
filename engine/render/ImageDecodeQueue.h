#pragma once
// ImageDecodeQueue: one background thread that decodes pictures (ImageCodec) and
// shrinks them to the largest size they are shown at (ImageScaler), so the frame only
// uploads finished pixels and never waits on a decode.
//
// Jobs run one at a time in the order queued, so at most one full-size decode is in
// memory at once, and the memory it used is handed back to the system after it. The thread starts with the first Decode and is joined at process
// exit. Decode is for the main thread; the rest any thread.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecodeJob.h"

namespace fw {

class ImageDecodeQueue {
 public:
  ImageDecodeQueue() = delete;

  // Queues `bytes` (a PNG or JPEG) to be decoded within `limits` and shrunk to at most
  // `maxSize` per side (a side of 0 is not bounded). Never blocks.
  static std::shared_ptr<ImageDecodeJob> Decode(std::string bytes, ImageLimits limits, glm::ivec2 maxSize = {});

  // While held, the worker starts no new job (a running one finishes). Tests and
  // benchmarks hold it to see frames go on while pictures wait.
  static void Hold(bool held);
  // Jobs queued and not yet started (abandoned ones included until the worker sees them).
  static int Pending();
};

}  // namespace fw
