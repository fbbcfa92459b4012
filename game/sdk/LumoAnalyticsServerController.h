#pragma once
// LumoAnalyticsServerController: downloads the analytics configuration and fills a
// LumoAnalyticsManager from it. A plain object made on the first read of Instance()
// and kept for the process.
//
// The configuration is base + "LumoAnalytics/" + package name + ".json" + "?random=" +
// a random number in 0..100, where base is the address of the configuration server
// chosen in LumoAllPluginsDonotDestroy. Outcomes (all messages in the debug log):
//   no server chosen        error "Dear Developer Select Domain Name"; nothing else
//   HTTP error status       the request's error text; "Package Name: <package>.json not
//                           Found On Server"; then the built-in text
//   no answer (no route, timeout, body over the size cap)
//                           the request's error text; then the built-in text
//   answer that is no JSON  "Error in json response format"; nothing else
//   answer                  "AllJsonData: " + body; then populateLumoAnalyticsParamsFromResponse
// Main thread only.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace fw {
class JsonNode;
}

class LumoAnalyticsManager;

// Raised once the analytics configuration is in place.
using OnPopulateLumoAdsParm = std::function<void()>;

class LumoAnalyticsServerController {
 public:
  static LumoAnalyticsServerController& Instance();

  // Raised by populateLumoAnalyticsParamsFromResponse when analytics are enabled.
  static fw::Event<> onPopulateLumoAdsParmsCallback;

  // The whole fetch-read-notify sequence for `manager`, as a routine of that manager
  // (co_await it inside one of its routines; it ends with the manager's object).
  fw::Routine DownloadAllJsonData(LumoAnalyticsManager* manager);

  // Fills `manager` from the parsed configuration `root`.
  void populateLumoAnalyticsParamsFromResponse(const fw::JsonNode& root, LumoAnalyticsManager& manager);
  // Analytics off, echo off, both ids empty; no event.
  void PopulateLumoAnalyticsParamsEmpty(LumoAnalyticsManager& manager);
  // Parses `json` and fills from it, or installs the empty configuration when it does
  // not parse.
  void populateLumoAnalyticsParamsFromFile(const std::string& json, LumoAnalyticsManager& manager);

  // The configuration's address for `base` (a server's base address ending in "/").
  static std::string ConfigurationUrl(const std::string& base);

 private:
  LumoAnalyticsServerController() = default;
};
