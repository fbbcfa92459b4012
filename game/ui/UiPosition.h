#pragma once
// UiPosition: the "world position" of a menu element and how to move one there.
//
// A menu element's position is the screen point (pixels, y down; z = 0) of its
// RectTransform's pivot on the current screen; moving an element to a position shifts
// its anchoredPosition so that its pivot lands on that point, whatever its anchors and
// parents. Objects without a RectTransform are at their Transform position and are
// moved through it. Costs a walk up the hierarchy per call.
#include <glm/vec3.hpp>

namespace fw {
class GameObject;
}

class UiPosition {
 public:
  UiPosition() = delete;

  static glm::vec3 Of(const fw::GameObject* element);
  static void MoveTo(fw::GameObject* element, const glm::vec3& position);
};
