/*
 * Shows a fixed message through LumoNativeAlert.
 */
#include "game/sdk/LumoNativePopup_Example.h"

#include "engine/core/ComponentRegistry.h"
#include "game/sdk/LumoNativeAlert.h"

FW_COMPONENT(LumoNativePopup_Example);

void LumoNativePopup_Example::RegisterMethods(fw::MethodTable& m) {
  // Callers by name use this text, so it must match theirs.
  m.Add("showPopup", &LumoNativePopup_Example::showPopup);
}

void LumoNativePopup_Example::showPopup() { LumoNativeAlert::showAlertBox(kTestMessage); }
