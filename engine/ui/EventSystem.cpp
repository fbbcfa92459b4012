/*
 * Turns mouse and touch input into handler calls on UI objects. Process keeps a record in
 * pointers_ for the pressed left mouse button and for each pressed finger, from Press through Move
 * to Release; scrolling needs no record. The press and drag targets are chosen at press time and
 * keep receiving events wherever the pointer goes. Handlers may destroy objects or change the UI,
 * so targets are held as Ref and read again before use.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/InputService.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiTree.h"

namespace fw::ui {

// Collects the matching components first, because a handler may add or remove components and upset
// a loop over the live list. Each one is checked again before its call, since an earlier handler
// may have destroyed or disabled it.
template <class I, class F>
void EventSystem::Execute(GameObject* target, F&& call) {
  if (!target) return;
  std::vector<Ref<Component>> found;
  for (const auto& c : target->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) found.emplace_back(c.get());
  for (const Ref<Component>& ref : found) {
    Component* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    call(dynamic_cast<I*>(c));
    ui_.InvalidateTree();  // the handler may have changed the UI
  }
}

GameObject* EventSystem::HitAt(glm::vec2 position) {
  const UiNode* n = ui_.Tree().Raycast(position);
  return n ? n->object : nullptr;
}

void EventSystem::Process(const InputService& input) {
  const std::int64_t mouse = PointerEventData::kMouse;
  // Press, move and release are tested in this order, so a click that starts and ends between two
  // calls still gets its full sequence. A locked press creates no record, which makes the block
  // below skip it.
  if (input.GetMouseButtonDown(kMouseLeft) && !input.MousePressLocked(kMouseLeft))
    Press(mouse, input.MousePressPosition(kMouseLeft));
  if (pointers_.count(mouse)) {
    Move(mouse, input.mousePosition());
    if (!input.GetMouseButton(kMouseLeft)) Release(mouse, input.mousePosition(), false);
  }
  if (input.mouseScrollDelta() != glm::vec2(0.0f)) Scroll(input.mousePosition(), input.mouseScrollDelta());

  const std::vector<Touch> touches = input.touches();
  for (const Touch& t : touches) {
    // Starts at the touch's first position, so movement already made counts towards the drag
    // threshold in the Move below.
    if (t.phase == TouchPhase::Began) Press(t.fingerId, t.startPosition);
    if (!pointers_.count(t.fingerId)) continue;
    Move(t.fingerId, t.position);
    if (t.ended()) Release(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
  }
  // Fingers the input layer no longer knows (a lost event) end without a click.
  std::vector<std::int64_t> gone;
  for (const auto& [id, p] : pointers_) {
    if (id == mouse) continue;
    bool present = false;
    for (const Touch& t : touches) present = present || t.fingerId == id;
    if (!present) gone.push_back(id);
  }
  // Done after the loop because Release erases from the map that the loop walks.
  for (std::int64_t id : gone) Release(id, pointers_[id].data.position, true);
}

void EventSystem::Press(std::int64_t id, glm::vec2 position) {
  // A repeated press with the same id first cancels the old one, so its target still gets the up
  // and end-drag calls.
  if (pointers_.count(id)) Release(id, position, true);
  Pointer p;
  p.data.pointerId = id;
  p.data.position = p.data.pressPosition = position;
  GameObject* hit = HitAt(position);
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  // A down handler wins over a click handler. If the click lookup in Release then gives a
  // different object, no click is sent.
  GameObject* press = down ? down : FindHandler<IPointerClickHandler>(hit);
  GameObject* drag = FindHandler<IDragHandler>(hit);
  p.hit = hit;
  p.onUi = hit != nullptr;
  // One active drag component that declines the threshold turns it off for the whole object.
  if (drag)
    for (const auto& c : drag->components())
      if (auto* h = dynamic_cast<IDragHandler*>(c.get()); h && c->isActiveAndEnabled() && !h->UsesDragThreshold())
        p.useDragThreshold = false;
  p.press = press;
  p.drag = drag;
  p.eligibleForClick = press != nullptr;
  p.data.pointerEnter = hit;
  p.data.pointerPress = press;
  p.data.pointerDrag = drag;
  // Stored before the handlers run, so PressTarget and PressedOnUi already answer for this pointer
  // inside OnPointerDown.
  Pointer& stored = pointers_[id] = p;
  if (down) {
    PointerEventData e = stored.data;
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
  }
}

void EventSystem::Move(std::int64_t id, glm::vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  p.data.position = position;
  const float moved = glm::length(position - p.data.pressPosition);
  // The test for movement above zero keeps a motionless press from starting a drag when the
  // threshold is 0.
  if (!p.dragging && p.drag && moved > 0.0f && moved >= (p.useDragThreshold ? dragThreshold : 0.0f)) {
    p.dragging = true;
    p.data.dragging = true;
    // Makes the first OnDrag cover the whole way from the press: pressed at x 100 and now at 112,
    // both OnBeginDrag and OnDrag get a delta of 12.
    p.lastDrag = p.data.pressPosition;
    PointerEventData e = p.data;
    e.delta = position - p.data.pressPosition;
    Execute<IBeginDragHandler>(p.drag.Get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
    // When one object takes both press and drag, it stays eligible, and a release over it still
    // clicks.
    if (p.press.Get() != p.drag.Get()) {
      // The drag takes the pointer over: the pressed element lets go and clicks nothing.
      PointerEventData up = p.data;
      Execute<IPointerUpHandler>(p.press.Get(), [&](IPointerUpHandler* h) { h->OnPointerUp(up); });
      p.press = nullptr;
      p.data.pointerPress = nullptr;
      p.eligibleForClick = false;
    }
  }
  // A pointer that rests during a drag sends no OnDrag.
  if (p.dragging && position != p.lastDrag) {
    PointerEventData e = p.data;
    e.delta = position - p.lastDrag;
    p.lastDrag = position;
    e.pointerDrag = p.drag.Get();
    Execute<IDragHandler>(p.drag.Get(), [&](IDragHandler* h) { h->OnDrag(e); });
  }
}

void EventSystem::Release(std::int64_t id, glm::vec2 position, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so queries made from the handlers find the pointer
  // gone and a nested release does nothing.
  Pointer p = it->second;
  pointers_.erase(it);
  p.data.position = position;
  GameObject* over = HitAt(position);
  GameObject* click = FindHandler<IPointerClickHandler>(over);
  p.data.pointerEnter = over;
  p.data.pointerPress = p.press.Get();
  p.data.pointerDrag = p.drag.Get();
  p.data.delta = glm::vec2(0.0f);
  GameObject* press = p.press.Get();
  if (press) {
    PointerEventData e = p.data;
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
  }
  // The up handler has already run and may have destroyed the target, so the Ref is read once
  // more. A click also needs the release point to lead to the same object as the press.
  if (!canceled && p.eligibleForClick && press && press == click && p.press.Get()) {
    PointerEventData e = p.data;
    Execute<IPointerClickHandler>(p.press.Get(), [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
  }
  // Comes last, after up and click, and also for cancelled pointers, so a drag that began gets its
  // end as long as its target exists.
  if (p.dragging && p.drag) {
    PointerEventData e = p.data;
    e.dragging = false;
    Execute<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler* h) { h->OnEndDrag(e); });
  }
}

void EventSystem::Scroll(glm::vec2 position, glm::vec2 steps) {
  GameObject* target = FindHandler<IScrollHandler>(HitAt(position));
  if (!target) return;
  PointerEventData e;
  e.pointerId = PointerEventData::kMouse;
  e.position = position;
  e.scrollDelta = steps;
  // Reports the object that handles the scroll, whereas Press and Release put the raycast hit
  // here.
  e.pointerEnter = target;
  Execute<IScrollHandler>(target, [&](IScrollHandler* h) { h->OnScroll(e); });
}

// Gives the element hit at press time, even if it handles no events; null once the pointer is
// released.
GameObject* EventSystem::PressTarget(std::int64_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.hit.Get();
}

bool EventSystem::IsDragging(std::int64_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.dragging;
}

// Reads a flag fixed at the press, so the answer stays true even if the pressed element is
// destroyed meanwhile.
bool EventSystem::PressedOnUi(std::int64_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.onUi;
}

}  // namespace fw::ui
