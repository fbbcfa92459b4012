#pragma once
// TimedDestroy: destroys its object `duration` seconds of game time after it first
// runs (Start). The wait stands still while the time scale is 0.
//
// Scene fields: duration (seconds, default 5). Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class TimedDestroy : public fw::Behaviour {
 public:
  float duration = 5.0f;

  void Start() override;
  void Visit(fw::Archive& a) override { a("duration", duration); }

 private:
  fw::Routine DestroyLater();
};
