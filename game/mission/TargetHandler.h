#pragma once
// TargetHandler: the mission objective tracker of a mission scene.
//
// OnPlayerWon(kills, headshots, timeRemaining, isWon) is raised once per mission:
// with isWon true when the kill target is reached, false when the countdown ran out.
// `timeRemaining` is in seconds. Listeners add themselves in OnEnable and remove
// themselves (by owner) in OnDisable.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TargetHandler : public fw::Behaviour {
 public:
  static fw::Event<int, int, float, bool> OnPlayerWon;
};
