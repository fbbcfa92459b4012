#pragma once
// LumoNativeRateUs: opens this app's store page, "market://details?id=" + package name,
// with the platform's URL opener (fw::Application::OpenURL).
#include <string>

class LumoNativeRateUs {
 public:
  LumoNativeRateUs() = delete;

  static constexpr const char* STORE_PAGE_PREFIX = "market://details?id=";

  static void openNativeRateUs();
  // The address openNativeRateUs opens.
  static std::string StorePageUrl();
};
