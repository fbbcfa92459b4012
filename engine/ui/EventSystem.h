#pragma once
// EventSystem: turns the pointers of the input layer (the left mouse button and
// every finger, all at once) into the UI's pointer events. Owned by UiService, which
// runs it in the input phase of each frame.
//
// Per pointer:
//   press    the topmost element under the pointer that takes pointer input is hit;
//            the nearest IPointerDownHandler from it upwards gets OnPointerDown (or,
//            without one, the nearest IPointerClickHandler becomes the pressed one);
//            the nearest IDragHandler becomes the drag candidate.
//   move     once the pointer is `dragThreshold` pixels from where it went down (at
//            its first movement when the candidate's IDragHandler does not use the
//            threshold), the candidate gets OnBeginDrag, then OnDrag on every move.
//            If it is not the pressed element, that one gets OnPointerUp at once and
//            no click.
//   release  the pressed element gets OnPointerUp; it gets OnPointerClick when the
//            element under the pointer now leads to the same click handler; a drag
//            gets OnEndDrag. A cancelled touch (focus lost) clicks nothing.
//   wheel    the nearest IScrollHandler above the element under the mouse.
// Handlers are active, enabled components; several on one object are called in
// component order.
//
// The mouse's pointer is its left button. A press the window made while it held the
// pointer locked (InputService::MousePressLocked) is no UI press: the hidden cursor
// points at nothing the player sees, and the press stays the game's (the fire button).
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace fw {
class InputService;
}  // namespace fw

namespace fw::ui {

class UiService;

class EventSystem {
 public:
  explicit EventSystem(UiService& ui) : ui_(ui) {}

  // Pixels a pressed pointer must move before a drag starts.
  float dragThreshold = 10.0f;

  void Process(const InputService& input);
  // The element a held pointer pressed (what the hit test found); null when that
  // pointer is not down or pressed nothing.
  GameObject* PressTarget(std::int64_t pointerId) const;
  bool IsDragging(std::int64_t pointerId) const;
  // The held pointer's press landed on an element that takes pointer input: the UI has
  // it until it is lifted, even when that element goes meanwhile.
  bool PressedOnUi(std::int64_t pointerId) const;
  // Forgets every pointer without sending events.
  void Clear() { pointers_.clear(); }

  // The nearest object from `from` upwards with an active, enabled component that
  // implements handler interface I; null when none.
  template <class I>
  static GameObject* FindHandler(GameObject* from);

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> hit;    // what the press hit
    Ref<GameObject> press;  // gets up and click
    Ref<GameObject> drag;   // the drag candidate
    bool dragging = false;
    bool eligibleForClick = false;
    bool onUi = false;
    bool useDragThreshold = true;  // the drag candidate's choice
    glm::vec2 lastDrag{0.0f};
  };

  void Press(std::int64_t id, glm::vec2 position);
  void Move(std::int64_t id, glm::vec2 position);
  void Release(std::int64_t id, glm::vec2 position, bool canceled);
  void Scroll(glm::vec2 position, glm::vec2 steps);
  GameObject* HitAt(glm::vec2 position);
  // Calls `call` on each active, enabled component of `target` implementing I.
  template <class I, class F>
  void Execute(GameObject* target, F&& call);

  UiService& ui_;
  std::map<std::int64_t, Pointer> pointers_;
};

template <class I>
GameObject* EventSystem::FindHandler(GameObject* from) {
  for (GameObject* g = from; g; g = g->Parent()) {
    if (!g->activeInHierarchy()) continue;
    for (const auto& c : g->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return g;
  }
  return nullptr;
}

}  // namespace fw::ui
