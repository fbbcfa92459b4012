/*
 * Forwards a pointer click to the onClick listeners, checking interactability at the moment of the
 * click.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace fw::ui {

FW_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace fw::ui
