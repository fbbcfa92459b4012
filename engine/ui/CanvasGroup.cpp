/*
 * Has no logic of its own: it registers the component and hands its settings to the archive.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"

namespace fw::ui {

FW_COMPONENT(CanvasGroup);

void CanvasGroup::Visit(Archive& a) {
  a("alpha", alpha);
  a("interactable", interactable);
  a("blocksRaycasts", blocksRaycasts);
}

}  // namespace fw::ui
