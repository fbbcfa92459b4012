#pragma once
// What a pointer handler is told: one pointer (the mouse or one finger) and the
// objects it pressed and drags. Valid only during the handler call.
#include <cstdint>

#include <glm/vec2.hpp>

namespace fw {
class GameObject;
}

namespace fw::ui {

struct PointerEventData {
  // The mouse's pointer id; fingers use their finger id.
  static constexpr std::int64_t kMouse = -1;

  std::int64_t pointerId = kMouse;
  glm::vec2 position{0.0f};       // screen pixels, origin top-left, y down
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  // Movement since the last event of this pointer to the same handler, pixels: for
  // OnDrag since the previous OnDrag (the first one: since the press), so the deltas
  // of a drag add up to the pointer's whole movement. OnBeginDrag: since the press.
  glm::vec2 delta{0.0f};
  glm::vec2 scrollDelta{0.0f};  // wheel steps (OnScroll), +y away from the user

  GameObject* pointerEnter = nullptr;  // the topmost element under the pointer
  GameObject* pointerPress = nullptr;  // the element that got the press
  GameObject* pointerDrag = nullptr;   // the element that gets the drag
  bool dragging = false;
};

}  // namespace fw::ui
