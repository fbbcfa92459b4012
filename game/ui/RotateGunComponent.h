#pragma once
// RotateGunComponent: on the shop's preview area; dragging over it spins the preview
// model `Gun` about its own vertical axis, minus one degree per pixel of horizontal
// pointer movement (dragging right turns it by a negative angle). The area takes
// pointer input by itself, without a picture.
// Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/UiBehaviour.h"

class RotateGunComponent : public fw::ui::UiBehaviour, public fw::ui::IDragHandler {
 public:
  // Scene data: the preview object to spin.
  fw::Ref<fw::Transform> Gun;

  bool IsRaycastTarget() const override { return true; }
  void OnDrag(fw::ui::PointerEventData& event) override;
  void Visit(fw::Archive& a) override { a("Gun", Gun); }
};
