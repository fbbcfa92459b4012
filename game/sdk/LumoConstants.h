#pragma once
// LumoConstants: the fixed texts of the services layer's ads configuration and the
// configuration-server settings.
//
// Sections: JSON keys · network texts · banner texts · built-in text · servers ·
// request timeout.
//
// Server settings: each DomainName member has one base address (https, ending in "/").
// One override points every configuration download of the services layer at another
// base (local play, tests): SetServicesUrlOverride (the program's --services-url),
// else the environment variable FERROWIND_SERVICES_URL, read at the first call of
// ServicesUrlOverride. Main thread only.
#include <string>

#include "game/sdk/DomainName.h"

class LumoConstants {
 public:
  LumoConstants() = delete;

  // JSON keys of the ads configuration (case-sensitive) ------------------------------
  static constexpr const char* LUMO_LOGS = "LumoLogs";
  static constexpr const char* ALL_ENABLED = "AllEnabled";
  static constexpr const char* TEST_MODE = "TestMode";
  static constexpr const char* AD_IDS = "AdIDs";
  static constexpr const char* ADMOB_APP_ID = "AdmobAppID";
  static constexpr const char* ADMOB_BANNER_ID = "AdmobBannerID";
  static constexpr const char* ADMOB_INTERSTITIAL_ID = "AdmobInterstitialID";
  static constexpr const char* ADMOB_REWARDED_ID = "AdmobRewardedID";
  static constexpr const char* ADMOB_NATIVE_RECT_ID = "AdmobNativeRectID";
  static constexpr const char* UNITY_APP_ID = "UnityAppID";
  static constexpr const char* FB_BANNER_ID = "FBBannerID";
  static constexpr const char* FB_INTER_ID = "FBInterID";
  static constexpr const char* FB_REWARDED_ID = "FBRewardedID";
  static constexpr const char* IS_APP_ID = "ISAPPID";
  static constexpr const char* APPLOVIN_SDK_KEY = "AppLovinSDKKey";
  static constexpr const char* MOPUB_BANNER_ID = "MopubBannerID";
  static constexpr const char* MOPUB_INTERSTITIAL_ID = "MopubInterstitialID";
  static constexpr const char* MOPUB_REWARDED_ID = "MopubRewardedID";
  static constexpr const char* AD_TYPE = "AdType";
  static constexpr const char* BANNER_AD = "BanerAd";  // one "n", as the server writes it
  static constexpr const char* INTERSTITIAL = "Interstitial";
  static constexpr const char* REWARDED = "Rewarded";
  static constexpr const char* NATIVE_RECT = "NativeRect";
  static constexpr const char* PLACEHOLDER = "placeholder";
  static constexpr const char* ENABLED = "Enabled";
  static constexpr const char* POSITION = "Position";
  static constexpr const char* SIZE = "Size";
  static constexpr const char* NETWORK = "Network";

  // Network texts ----------------------------------------------------------------------
  static constexpr const char* ADMOB = "Admob";
  static constexpr const char* UNITY = "Unity";
  static constexpr const char* LUMOADS = "LumoAds";
  static constexpr const char* APPLOVIN = "Applovin";
  static constexpr const char* FACEBOOK = "Facebook";
  static constexpr const char* IRONSOURCE = "IronSource";
  static constexpr const char* VUNGLE = "Vungle";  // known text, converts to NONE
  static constexpr const char* MOPUB = "Mopub";

  // Banner texts ---------------------------------------------------------------------
  static constexpr const char* TOP_CENTRE = "TopCentre";
  static constexpr const char* BOTTOM_CENTRE = "BottomCentre";
  static constexpr const char* TOP_LEFT = "TopLeft";
  static constexpr const char* TOP_RIGHT = "TopRight";
  static constexpr const char* BOTTOM_LEFT = "BottomLeft";
  static constexpr const char* BOTTOM_RIGHT = "BottomRight";
  static constexpr const char* SIZE_BANNER = "Banner";
  static constexpr const char* SIZE_MEDIUM_RECTANGLE = "MediumRectangle";
  static constexpr const char* SIZE_IAB_BANNER = "IABBanner";
  static constexpr const char* SIZE_LEADERBOARD = "Leaderboard";
  static constexpr const char* SIZE_SMART_BANNER = "SmartBanner";

  // Built-in configuration text (assets/resources/AdsData.txt) ------------------------
  static constexpr const char* FILE_PATH_ADSDATA = "AdsData";

  // Configuration servers: the base address of each DomainName member (settings) ----
  static constexpr const char* TALVERIN_DOT_COM_URL = "https://services.talverin.com/";
  static constexpr const char* ORMSTAD_DOT_COM_URL = "https://services.ormstad.com/";
  static constexpr const char* BRELLOCK_DOT_COM_URL = "https://services.brellock.com/";
  static constexpr const char* QUENTARO_DOT_COM_URL = "https://services.quentaro.com/";

  // Every download of the services layer goes to `url` instead of the chosen server's
  // base address (a "/" is added when missing). Empty removes the override and the
  // environment variable is no longer consulted.
  static void SetServicesUrlOverride(const std::string& url);
  // The override in force: the one set, else FERROWIND_SERVICES_URL, else "".
  static const std::string& ServicesUrlOverride();

  // Request timeout (setting) ---------------------------------------------------------
  // Whole-transfer limit of a configuration download, in seconds.
  static constexpr double CONFIG_REQUEST_TIMEOUT_SECONDS = 10.0;
  // The limit in force (CONFIG_REQUEST_TIMEOUT_SECONDS unless changed, e.g. by tests).
  static double RequestTimeoutSeconds();
  // Zero, negative or not a number restores CONFIG_REQUEST_TIMEOUT_SECONDS.
  static void SetRequestTimeoutSeconds(double seconds);
};
