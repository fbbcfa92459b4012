#include "game/core/GameConfiguration.h"

#include "engine/prefs/Prefs.h"

void GameConfiguration::SetAutoFire(int val) { fw::Prefs::SetInt(autoFirePref, val); }

int GameConfiguration::GetAutoFirePref() { return fw::Prefs::GetInt(autoFirePref, 0); }

void GameConfiguration::SetTargetAssist(int val) { fw::Prefs::SetInt(targetAssistPref, val); }

int GameConfiguration::GetTargetAssist() { return fw::Prefs::GetInt(targetAssistPref, 1); }
