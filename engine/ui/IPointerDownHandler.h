#pragma once
// A component that implements this interface is told when the pointer went down on the element (or a child without its own handler).
// Handlers are found from the element under the pointer upwards through its parents:
// the nearest active, enabled component implementing it gets the call.
#include "engine/ui/PointerEventData.h"

namespace fw::ui {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};

}  // namespace fw::ui
