#pragma once
// TouchLookArea: a screen area that turns finger drags into look input. The first
// finger (or the mouse) that presses it is followed until lifted; each frame its
// movement, in layout units × `dragScale`, is added to the raw axes
// `horizontalAxis` (+ to the right) and `verticalAxis` (+ upwards), which read as
// that frame's movement and 0 in frames without any. Layout units keep the feel the
// same across screen resolutions; at the reference size a unit is a pixel. The view
// turns from the first pixel of movement: the area takes no drag threshold, so slow,
// small corrections are not swallowed (other draggables, scroll views, keep theirs).
//
// Buttons meant to be pressed inside the area should be its siblings drawn on top,
// not its children: a drag that starts on a child is handed to the area, which
// releases the child.
#include <cstdint>
#include <string>

#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiBehaviour.h"

namespace fw {

class TouchLookArea : public ui::UiBehaviour,
                      public ui::IPointerDownHandler,
                      public ui::IDragHandler,
                      public ui::IPointerUpHandler {
 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float dragScale = 0.1f;  // look units per layout unit of finger travel
  bool raycastTarget = true;

  // A pointer is being followed.
  bool tracking() const { return tracking_; }

  bool IsRaycastTarget() const override { return raycastTarget; }
  void Awake() override;
  void OnPointerDown(ui::PointerEventData& event) override;
  void OnDrag(ui::PointerEventData& event) override;
  bool UsesDragThreshold() const override { return false; }
  void OnPointerUp(ui::PointerEventData& event) override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  bool tracking_ = false;
  std::int64_t pointer_ = 0;
};

}  // namespace fw
