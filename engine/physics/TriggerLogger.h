#pragma once
// TriggerLogger: writes an engine-log entry when a collider enters or leaves the
// trigger on its object ("Trigger "Zone": "Walker" entered" / "... left"). For test
// scenes and debugging. Scene fields: none.
#include "engine/core/Component.h"

namespace fw {

class TriggerLogger : public Behaviour {
 public:
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace fw
