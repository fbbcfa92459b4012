#pragma once
// One finger on the screen, as the input layer reports it for the current frame.
#include <cstdint>

#include <glm/vec2.hpp>

namespace fw {

enum class TouchPhase : std::uint8_t {
  Began,       // the finger went down this frame
  Moved,       // it moved this frame
  Stationary,  // it touches and did not move this frame
  Ended,       // it was lifted this frame (the touch is gone next frame)
  Canceled,    // the window lost focus while it touched (gone next frame)
};

struct Touch {
  std::int64_t fingerId = 0;  // stable while the finger touches
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};       // pixels, origin top-left, y down
  glm::vec2 delta{0.0f};          // movement this frame, pixels
  glm::vec2 startPosition{0.0f};  // where the finger went down
  float pressure = 0.0f;

  bool ended() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace fw
