#pragma once
// RectMask: shows the element's children only inside the element's rectangle; the
// parts outside are not drawn and take no pointer input.
#include "engine/core/Component.h"

namespace fw::ui {

class RectMask : public Behaviour {};

}  // namespace fw::ui
