/*
 * Switches a linked collider on when something enters this object's trigger volume.
 */
#include "game/player/EdgeClimbTriggerActivate.h"

#include "engine/core/ComponentRegistry.h"

FW_COMPONENT(EdgeClimbTriggerActivate);

void EdgeClimbTriggerActivate::OnTriggerEnter(fw::Collider* /*other*/) {
  if (triggerToActivate) triggerToActivate->set_enabled(true);
}
