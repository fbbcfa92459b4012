#pragma once
// A component that implements this interface is told when the pointer that pressed this element moved past the drag threshold.
// Handlers are found from the element under the pointer upwards through its parents:
// the nearest active, enabled component implementing it gets the call.
#include "engine/ui/PointerEventData.h"

namespace fw::ui {

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};

}  // namespace fw::ui
