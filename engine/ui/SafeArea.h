#pragma once
// SafeArea: puts its element on the screen's safe area (UiService::SafeArea: the
// screen without display cut-outs and system bars), whatever its RectTransform says.
// Put the buttons and texts of a screen under one, and leave only backgrounds outside
// it, so nothing a player must read or press sits under a cut-out.
#include "engine/core/Component.h"

namespace fw::ui {

class SafeArea : public Behaviour {};

}  // namespace fw::ui
