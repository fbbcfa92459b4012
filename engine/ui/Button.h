#pragma once
// Button: calls its onClick listeners when a pointer is pressed and released on it
// (and not dragged away by a scroll view in between), while it is interactable.
//
//   button->onClick.RemoveAllListeners();
//   button->onClick.AddListener(this, [this] { OnShop(); });
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fw::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& event) override;
};

}  // namespace fw::ui
