/*
 * Shows each message through a new plug-in object, held in a static pointer that lets go of the
 * previous one.
 */
#include "game/sdk/LumoNativeAlertAndroid.h"

#include "packages/native_popup/MessageBoxPlugin.h"
#include "packages/native_popup/PopupContext.h"

std::shared_ptr<fw::MessageBoxPlugin> LumoNativeAlertAndroid::lumoPopup;

void LumoNativeAlertAndroid::showAlertBox(const std::string& msg) {
  const fw::PopupContext context = fw::PopupContext::Current();
  lumoPopup = std::make_shared<fw::MessageBoxPlugin>();
  lumoPopup->showAlertBox(context, msg);
}
