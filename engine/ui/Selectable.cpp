#include "engine/ui/Selectable.h"

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace fw::ui {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const GameObject* g = gameObject(); g; g = g->Parent()) {
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  }
  return true;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

glm::vec4 Selectable::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

void Selectable::OnUiLayout(const UiNode&) {
  if (Graphic* g = TargetGraphic()) g->SetStateTint(CurrentTint());
}

void Selectable::OnPointerDown(PointerEventData& event) {
  if (IsInteractable()) pressedBy_.insert(event.pointerId);
}

void Selectable::OnPointerUp(PointerEventData& event) { pressedBy_.erase(event.pointerId); }

void Selectable::OnDisable() {
  pressedBy_.clear();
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
