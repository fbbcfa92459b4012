/*
 * Registers RectMask, a marker component without data or code of its own.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/ComponentRegistry.h"

namespace fw::ui {

FW_COMPONENT(RectMask);

}  // namespace fw::ui
