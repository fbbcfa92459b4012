#pragma once
// EdgeClimbTriggerActivate: on a trigger at a ledge; the first collider of any kind
// that enters it enables `triggerToActivate` (a box collider the scene keeps disabled
// until then, such as the climbing volume above the ledge). Later entries change
// nothing; a missing collider is skipped.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class EdgeClimbTriggerActivate : public fw::Behaviour {
 public:
  fw::Ref<fw::BoxCollider> triggerToActivate;

  void OnTriggerEnter(fw::Collider* other) override;
  void Visit(fw::Archive& a) override { a("triggerToActivate", triggerToActivate); }
};
