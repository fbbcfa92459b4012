#include "game/mission/TargetHandler.h"

fw::Event<int, int, float, bool> TargetHandler::OnPlayerWon;
