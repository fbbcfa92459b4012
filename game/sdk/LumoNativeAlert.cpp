/*
 * Passes the message unchanged to LumoNativeAlertAndroid, which shows it.
 */
#include "game/sdk/LumoNativeAlert.h"

#include "game/sdk/LumoNativeAlertAndroid.h"

void LumoNativeAlert::showAlertBox(const std::string& msg) { LumoNativeAlertAndroid::showAlertBox(msg); }
