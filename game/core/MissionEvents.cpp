/*
 * Gives the two static mission events their single definition.
 */
#include "game/core/MissionEvents.h"

fw::Event<int, int, float, bool> MissionEvents::OnPlayerWon;
fw::Event<bool, bool> MissionEvents::OnNPCKilled;
