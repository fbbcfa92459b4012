#pragma once
// A component that implements this interface is told when the pointer that pressed this element was released (wherever it is now), or a drag of another element took it over.
// Handlers are found from the element under the pointer upwards through its parents:
// the nearest active, enabled component implementing it gets the call.
#include "engine/ui/PointerEventData.h"

namespace fw::ui {

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};

}  // namespace fw::ui
