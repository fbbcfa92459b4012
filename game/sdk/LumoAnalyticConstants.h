#pragma once
// LumoAnalyticConstants: the built-in analytics configuration's resource name and the
// JSON keys of the analytics configuration (case-sensitive).
class LumoAnalyticConstants {
 public:
  LumoAnalyticConstants() = delete;

  // Built-in configuration text (assets/resources/AnalyticsData.txt).
  static constexpr const char* FILE_PATH_AnalyticData = "AnalyticsData";

  // Server path of the analytics configurations, after the server's base address.
  static constexpr const char* ANALYTICS_PATH = "LumoAnalytics/";

  static constexpr const char* ANALYTICS_ENABLED = "AnalyticsEnabled";
  static constexpr const char* DEBUG_MODE = "DebugMode";
  static constexpr const char* ANALYTICS_IDS = "AnalyticsIDs";
  static constexpr const char* FLURRY_ID = "FlurryID";
  static constexpr const char* ONESIGNAL_ID = "OneSignalID";
};
