/*
 * Logs each trigger enter and exit with the names of both objects; the calls come from the physics
 * world's AfterFixedStep, after the step has finished.
 */
#include "engine/physics/TriggerLogger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"

namespace fw {

FW_COMPONENT(TriggerLogger);

void TriggerLogger::OnTriggerEnter(Collider* other) {
  Log::Info("Trigger \"" + gameObject()->name() + "\": \"" + other->gameObject()->name() + "\" entered");
}

void TriggerLogger::OnTriggerExit(Collider* other) {
  Log::Info("Trigger \"" + gameObject()->name() + "\": \"" + other->gameObject()->name() + "\" left");
}

}  // namespace fw
