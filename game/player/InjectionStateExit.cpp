/*
 * Reports the end of an animator state to the player's weapon inventory, which it looks up again
 * on each exit, so no pointer is kept between calls.
 */
#include "game/player/InjectionStateExit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/UIManager.h"
#include "kit/weapons/WeaponInventory.h"

FW_COMPONENT(InjectionStateExit);

void InjectionStateExit::OnStateExit(fw::Animator& /*animator*/, const fw::AnimatorController::State& /*state*/) {
  if (!UIManager::Instance || !UIManager::Instance->playerWeapons) return;
  if (auto* inventory = UIManager::Instance->playerWeapons->GetComponent<fw::WeaponInventory>())
    inventory->SetInjectedValue();
}
