#pragma once
// ItemRotationScript: spins a pickup about the world's vertical axis at `speed`
// degrees per real second, turned on every physics step by the step's real-time
// length. While the time scale is 0 there are no steps and it stands still.
//
// Scene fields: speed (degrees per second, default 50). Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"

class ItemRotationScript : public fw::Behaviour {
 public:
  int speed = 50;

  void FixedUpdate() override;
  void Visit(fw::Archive& a) override { a("speed", speed); }
};
