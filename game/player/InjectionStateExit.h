#pragma once
// InjectionStateExit: the state hook on the injector's animation state. When the
// animator leaves that state (the injection has played), it tells the player's weapon
// inventory, which then switches back to the weapon the injection interrupted. The
// inventory is the one on UIManager::Instance->playerWeapons; without a UI manager (or
// without that object) nothing happens. Name it in the controller's state:
//   {"name": "Inject", "clip": ..., "hooks": ["InjectionStateExit"], ...}
#include "engine/anim/StateMachineBehaviour.h"

class InjectionStateExit : public fw::StateMachineBehaviour {
 public:
  void OnStateExit(fw::Animator& animator, const fw::AnimatorController::State& state) override;
};
