#pragma once
// AdMediationServerController: downloads the ads configuration and fills a
// LumoAdsManager from it. A plain object made on the first read of Instance() and
// kept for the process.
//
// The configuration is base + "AdsMediation/" + package name + ".json" + "?random=" +
// a random number in 0..100, where base is the address of the server chosen in
// LumoAllPluginsDonotDestroy (LumoUtils::GetDomainStringFromEnum; the services URL
// override of LumoConstants applies). Outcomes (every message in the debug log, with
// the manager as context):
//   no server chosen        error "Dear Developer Select Domain Name For Cross
//                           Promotion"; nothing configured, no event
//   HTTP error status       error: the request's error text; error "Package Name:
//                           <package>.json not Found On Server"; the built-in text
//   no answer (no connection, name lookup, timeout, body over the size cap)
//                           error: the request's error text; the built-in text
//   answer that is no JSON  "AllDataJson: " + body, then error "Error in json response
//                           format"; nothing configured, no event
//   answer                  "AllDataJson: " + body; populateLumoAdsParamsFromResponse
// The built-in text is LumoAdsManager::ReadJsonAdsDataFromFile.
//
// The download is a routine of the manager: the request is polled once per frame and
// no frame waits on the network; everything after it (reading, the ready event, the
// networks' set-up) runs in the frame in which the request is seen done. Main thread
// only.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace fw {
class JsonNode;
}

class LumoAdsManager;

// The delegate type of the configuration-ready event: no arguments, no result.
using OnPopulateLumoAdsParm = std::function<void()>;

class AdMediationServerController {
 public:
  static AdMediationServerController& Instance();

  // Raised once the ads configuration is in place (at most once per download, from
  // populateLumoAdsParamsFromResponse). LumoAdsManager listens while enabled.
  static fw::Event<> onPopulateLumoAdsParmsCallback;

  // The whole fetch-read-notify sequence for `manager`, as a routine of that manager
  // (co_await it inside one of its routines; it ends with the manager's object).
  fw::Routine DownloadAdsData(LumoAdsManager* manager);

  // Fills `manager` from the parsed configuration `root` (the reading rules are in the
  // .cpp, next to the code).
  void populateLumoAdsParamsFromResponse(const fw::JsonNode& root, LumoAdsManager& manager);
  // The empty configuration: logs on, ads off, test mode off, empty ids, four empty
  // format records. No event.
  void populateLumoAdsParamsEmpty(LumoAdsManager& manager);
  // Parses `json` and fills from it, or installs the empty configuration when it does
  // not parse.
  void populateLumoAdsParamsFromFile(const std::string& json, LumoAdsManager& manager);

  // The configuration's address for `base` (a server's base address ending in "/").
  static std::string ConfigurationUrl(const std::string& base);

 private:
  AdMediationServerController() = default;
};
