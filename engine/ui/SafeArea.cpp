/*
 * Registers the component; UiLayout::Resolve does the placing by looking for the class.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/ComponentRegistry.h"

namespace fw::ui {

FW_COMPONENT(SafeArea);

}  // namespace fw::ui
