#pragma once
// TargetHandler: the mission objective tracker of a mission scene.
//
// OnPlayerWon(kills, headshots, timeRemaining, isWon) is raised once per mission:
// with isWon true when the kill target is reached, false when the countdown ran out.
// `timeRemaining` is in seconds. Listeners add themselves in OnEnable and remove
// themselves (by owner) in OnDisable. It is the very event MissionEvents::OnPlayerWon,
// through which the campaign (GameManager) listens.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/MissionEvents.h"

class TargetHandler : public fw::Behaviour {
 public:
  static constexpr fw::Event<int, int, float, bool>& OnPlayerWon = MissionEvents::OnPlayerWon;
};
