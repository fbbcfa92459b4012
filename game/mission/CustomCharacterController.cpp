#include "game/mission/CustomCharacterController.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

FW_COMPONENT(CustomCharacterController);

fw::Ref<CustomCharacterController> CustomCharacterController::instance;

void CustomCharacterController::Awake() {
  if (instance && instance.Get() != this && !instance->IsPendingDestroy()) {
    fw::Object::Destroy(gameObject());
    return;
  }
  instance = this;
}

void CustomCharacterController::Visit(fw::Archive& a) {
  a("totalCoinsPickedUp", totalCoinsPickedUp);
  a("totalEnemiesKilled", totalEnemiesKilled);
}
