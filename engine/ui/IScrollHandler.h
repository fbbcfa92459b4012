#pragma once
// A component that implements this interface is told when the mouse wheel turned over the element.
// Handlers are found from the element under the pointer upwards through its parents:
// the nearest active, enabled component implementing it gets the call.
#include "engine/ui/PointerEventData.h"

namespace fw::ui {

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& event) = 0;
};

}  // namespace fw::ui
