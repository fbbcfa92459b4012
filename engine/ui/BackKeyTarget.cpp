/*
 * Chooses the button a back key press clicks. GoBack tries the list in order and stops at the
 * first usable entry, so list order is priority.
 */
#include "engine/ui/BackKeyTarget.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace fw::ui {

FW_COMPONENT(BackKeyTarget);

bool BackKeyTarget::GoBack() {
  for (const Ref<Button>& ref : buttons) {
    Button* button = ref.Get();
    // Entries that no longer give a button are skipped, not treated as failure.
    if (!button || !button->IsInteractable()) continue;
    if (!UiLayout::Resolve(button->gameObject()).shown) continue;
    button->onClick.Invoke();
    return true;
  }
  return false;
}

void BackKeyTarget::Visit(Archive& a) {
  a("buttons", buttons);
  a("escapeKey", escapeKey);
}

}  // namespace fw::ui
