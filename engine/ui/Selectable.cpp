/*
 * Keeps the set of pointers holding the control and derives its state tint from that set and from
 * interactability. Pointer events change the set, and the UI pass then pushes the matching colour
 * to the target graphic through OnUiLayout. Disabling the component drops the presses and the tint
 * together.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiNode.h"

namespace fw::ui {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Starts at the control's own object, so a group on the same object counts too; disabled groups
  // are skipped.
  for (const GameObject* g = gameObject(); g; g = g->Parent()) {
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  }
  return true;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  if (Graphic* g = ownGraphic_.Get()) return g;
  // Reached while nothing is cached or the cached graphic is gone. A search that finds nothing is
  // repeated on the next call, so a graphic added later is still picked up.
  Graphic* g = GetComponent<Graphic>();
  ownGraphic_ = g;
  return g;
}

glm::vec4 Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

void Selectable::OnUiLayout(const UiNode& node) {
  // The pass has already asked the canvas groups above (node.interactable); the pass
  // only calls enabled components of shown elements.
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!interactable || !node.interactable) {
    g->SetStateTint(disabledColor);
  } else {
    g->SetStateTint(IsPressed() ? pressedColor : normalColor);
  }
}

void Selectable::OnPointerDown(PointerEventData& event) {
  if (IsInteractable()) pressedBy_.insert(event.pointerId);
}

// Erases without asking IsInteractable, so a control turned off during a press does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData& event) { pressedBy_.erase(event.pointerId); }

void Selectable::OnDisable() {
  pressedBy_.clear();
  // Back to a neutral tint, because the pass no longer calls a disabled control and the last
  // colour would remain.
  if (Graphic* g = TargetGraphic()) g->SetStateTint(glm::vec4(1.0f));
}

void Selectable::Visit(Archive& a) {
  a("interactable", interactable);
  a("raycastTarget", raycastTarget);
  a("targetGraphic", targetGraphic);
  a("normalColor", normalColor);
  a("pressedColor", pressedColor);
  a("disabledColor", disabledColor);
}

}  // namespace fw::ui
