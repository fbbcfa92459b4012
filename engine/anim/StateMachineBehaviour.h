#pragma once
// StateMachineBehaviour: a hook on a state of an AnimatorController. The controller
// names hook types per state ("hooks": ["InjectionStateExit"]); the Animator uses the
// components of those types on its own object, one per state and hook in the file's
// order, taking ones the scene placed there (with their fields) first and adding the
// rest when it wakes.
//
// OnStateEnter runs when the animator enters the state (its default state on its first
// update), OnStateExit once when it leaves it: through a transition or Play. Both run
// in game time, from the animators' update after every Update of the frame; nothing
// runs while the time scale is 0, and neither runs when the animator is disabled,
// deactivated or destroyed in a state. A hook that is disabled is skipped.
//   class ReloadDone : public fw::StateMachineBehaviour {
//     void OnStateExit(fw::Animator& a, const fw::AnimatorController::State& s) override { ... }
//   };
//   FW_COMPONENT(ReloadDone);
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace fw {

class Animator;

class StateMachineBehaviour : public Behaviour {
 public:
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorController::State& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorController::State& /*state*/) {}
};

}  // namespace fw
