#pragma once
// Walker: moves its object by the keyboard's movement axes, for scenery and test
// props that a person steers by hand. Each frame it moves along its own forward axis
// by the axis "Vertical" × frame time × 2 (metres) and turns about the up axis by the
// axis "Horizontal" × frame time × 100 (degrees). The axes are the touch-controls
// package's ("Vertical": S/W, down/up, the left stick; "Horizontal": A/D, left/right).
// No physics: the transform is moved directly.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"

class Walker : public fw::Behaviour {
 public:
  void Update() override;
  void Visit(fw::Archive&) override {}
};
