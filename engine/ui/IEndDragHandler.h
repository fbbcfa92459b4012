#pragma once
// A component that implements this interface is told when the dragging pointer was released.
// Handlers are found from the element under the pointer upwards through its parents:
// the nearest active, enabled component implementing it gets the call.
#include "engine/ui/PointerEventData.h"

namespace fw::ui {

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace fw::ui
