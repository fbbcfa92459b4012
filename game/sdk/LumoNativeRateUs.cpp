/*
 * Builds the store address from the running app's identifier and opens it.
 */
#include "game/sdk/LumoNativeRateUs.h"

#include "engine/system/Application.h"

std::string LumoNativeRateUs::StorePageUrl() { return STORE_PAGE_PREFIX + fw::Application::identifier(); }

void LumoNativeRateUs::openNativeRateUs() { fw::Application::OpenURL(StorePageUrl()); }
