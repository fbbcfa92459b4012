#pragma once
// Slider: a value between minValue and maxValue, set by code or by pressing and
// dragging on the slider's rectangle (the value follows the pointer along
// `direction`). With wholeNumbers the value is rounded to an integer. onValueChanged
// gets the new value whenever it changes; setting the value it already has calls
// nothing.
//
// `fillRect` (the bar, a child) is anchored from the start to the value's position
// and `handleRect` (the knob) at that position; their sizeDelta and position are left
// to the scene (usually 0 along the slider and a fixed size across).
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fw::ui {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to [minValue, maxValue] (rounds with wholeNumbers), then notifies if the
  // value changed.
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;
  void set_normalizedValue(float t);

  void Awake() override;
  void OnUiLayout(const UiNode& node) override;
  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void Visit(Archive& a) override;

 private:
  float Clean(float v) const;
  void SetFromPointer(glm::vec2 screen);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace fw::ui
