#pragma once
// MissionEvents: the static events by which the parts of a mission report to each
// other and to the campaign. Declared here, under the mission and player code, so
// that every level above can listen without including the others' headers; each
// part reaches the same objects through its own names (TargetHandler::OnPlayerWon).
//
// Listeners add themselves in OnEnable and remove themselves (by owner) in OnDisable.
// All are raised on the main thread, from frame work.
#include "engine/core/Event.h"

class MissionEvents {
 public:
  MissionEvents() = delete;

  // Raised once per mission: (kills, headshots, timeRemaining in seconds, isWon),
  // isWon true when the kill target was reached, false when the countdown ran out.
  static fw::Event<int, int, float, bool> OnPlayerWon;

  // An NPC's hit points reached zero, whoever dealt the damage: (isGoodNPC, the
  // NPC's friendly flag; isHeadshot, the headshot flag of the killing damage).
  // Raised by the enemy damage once per NPC (CharacterDamage::OnNPCKilled is this event).
  static fw::Event<bool, bool> OnNPCKilled;
};
