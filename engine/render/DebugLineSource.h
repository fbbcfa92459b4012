#pragma once
// DebugLineSource: something that shows what it sees as lines over the scene (the
// physics debug view). The render service asks every registered source for its lines
// each time it gathers a frame (RenderService::AddLineSource), so screenshots taken
// outside the frame loop show them too.
#include <vector>

#include "engine/render/FrameData.h"

namespace fw {

class DebugLineSource {
 public:
  virtual ~DebugLineSource() = default;
  // Appends this frame's lines; `lines` holds other sources' lines already.
  virtual void AppendDebugLines(std::vector<DebugLine>& lines) = 0;
};

}  // namespace fw
