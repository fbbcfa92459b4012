#pragma once
// ModalLayer: makes a pop-up modal. Put it on the pop-up's full-screen backdrop (the
// object its Show activates). While the layer is shown:
//   - its element and everything below it is drawn and hit-tested above every canvas,
//     whatever the canvases' sort orders;
//   - of several shown layers, the one shown last is on top (the order is the order
//     of their OnEnable calls, nested layers above the layer they sit in);
//   - its element takes every pointer press inside its rectangle, graphic or not, so
//     nothing below it gets one (make the element fill the screen);
//   - the back key and the key/pad focus see only what lies in the topmost layer.
// Costs nothing while hidden.
#include <cstdint>

#include "engine/ui/UiBehaviour.h"

namespace fw::ui {

class ModalLayer : public UiBehaviour {
 public:
  // Rises with every layer shown; later is higher.
  std::uint64_t shownOrder() const { return shownOrder_; }

  bool IsRaycastTarget() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t shownOrder_ = 0;
};

}  // namespace fw::ui
