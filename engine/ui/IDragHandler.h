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
  // Whether a drag starts only once the pointer is EventSystem::dragThreshold pixels
  // from where it went down (so a wobbly tap stays a click). A handler that must
  // follow every pixel from the first one (a look area) answers false: its drag
  // starts with the first movement.
  virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace fw::ui
