#pragma once
// A component that implements this interface is told when the dragging pointer moved; delta is the movement since the previous OnDrag.
// Handlers are found from the element under the pointer upwards through its parents:
// the nearest active, enabled component implementing it gets the call.
#include "engine/ui/PointerEventData.h"

namespace fw::ui {

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};

}  // namespace fw::ui
