/*
 * Takes the current engine's address, or null when there is none.
 */
#include "packages/native_popup/PopupContext.h"

#include "engine/core/Engine.h"

namespace fw {

PopupContext PopupContext::Current() { return PopupContext{Engine::HasCurrent() ? &Engine::Current() : nullptr}; }

}  // namespace fw
