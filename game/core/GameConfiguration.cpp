/*
 * Passes the auto-fire and target-assist ints straight through to their settings keys; no range
 * check or cached copy is involved.
 */
#include "game/core/GameConfiguration.h"

#include "engine/prefs/Prefs.h"

void GameConfiguration::SetAutoFire(int val) { SettingsKeys::AutoFire.Set(val); }

int GameConfiguration::GetAutoFirePref() { return SettingsKeys::AutoFire.Get(); }

void GameConfiguration::SetTargetAssist(int val) { SettingsKeys::TargetAssist.Set(val); }

int GameConfiguration::GetTargetAssist() { return SettingsKeys::TargetAssist.Get(); }
