#pragma once
// MissionEvents: the static events by which a mission reports to the campaign.
// Declared here, under the mission code, so that the campaign can listen without
// including mission headers; mission code reaches the same objects through its own
// names (TargetHandler::OnPlayerWon).
#include "engine/core/Event.h"

class MissionEvents {
 public:
  MissionEvents() = delete;

  // Raised once per mission: (kills, headshots, timeRemaining in seconds, isWon),
  // isWon true when the kill target was reached, false when the countdown ran out.
  // Listeners add themselves in OnEnable and remove themselves (by owner) in OnDisable.
  static fw::Event<int, int, float, bool> OnPlayerWon;
};
