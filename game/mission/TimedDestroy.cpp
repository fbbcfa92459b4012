/*
 * Starts a coroutine that waits out the duration, then destroys the whole object, not just this
 * component.
 */
#include "game/mission/TimedDestroy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

FW_COMPONENT(TimedDestroy);

void TimedDestroy::Start() { StartCoroutine(DestroyLater()); }

fw::Routine TimedDestroy::DestroyLater() {
  co_await fw::Wait(duration);
  Destroy(gameObject());
}
