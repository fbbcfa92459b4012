#pragma once
// TouchStick: an on-screen stick. The first finger (or the mouse) that presses the
// element steers it until it is lifted; other pointers are ignored meanwhile. The
// deflection (x right, y up, length at most 1) is written to the axes
// `horizontalAxis` and `verticalAxis`, and goes back to 0 on release or disable.
//
// With `centerOnPress` the stick's centre is where the finger went down (the thumb
// never starts off-centre); otherwise it is the centre of the element. A full
// deflection is `radius` layout units from the centre. `knob`, when set (usually a
// centred child), is moved by the deflection × radius to show it.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace fw {

class TouchStick : public ui::UiBehaviour,
                   public ui::IPointerDownHandler,
                   public ui::IDragHandler,
                   public ui::IPointerUpHandler {
 public:
  std::string horizontalAxis = "Joystick Move X";
  std::string verticalAxis = "Joystick Move Y";
  float radius = 80.0f;  // layout units
  bool centerOnPress = true;
  bool raycastTarget = true;
  Ref<ui::RectTransform> knob;

  // The deflection written last: x right, y up, length ≤ 1.
  glm::vec2 value() const { return value_; }

  bool IsRaycastTarget() const override { return raycastTarget; }
  void Awake() override;
  void OnPointerDown(ui::PointerEventData& event) override;
  void OnDrag(ui::PointerEventData& event) override;
  void OnPointerUp(ui::PointerEventData& event) override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  void Steer(glm::vec2 screenPosition);
  void Write(glm::vec2 value);

  bool steering_ = false;
  std::int64_t pointer_ = 0;
  glm::vec2 centre_{0.0f};  // screen pixels
  glm::vec2 value_{0.0f};
};

}  // namespace fw
