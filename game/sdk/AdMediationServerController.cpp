/*
 * Fetches the ads configuration as JSON and copies its settings into a LumoAdsManager. Downloaded
 * text and text handed to populateLumoAdsParamsFromFile both end in
 * populateLumoAdsParamsFromResponse, so one set of rules applies to both. The ready event is
 * raised last, when the manager is already filled. The controller keeps no settings itself; they
 * live in the manager passed in.
 */
#include "game/sdk/AdMediationServerController.h"

#include <charconv>
#include <memory>

#include "engine/net/WebRequest.h"
#include "engine/system/Application.h"
#include "engine/system/Random.h"
#include "game/sdk/LumoAdsConfigReader.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoLogsManager.h"
#include "game/sdk/LumoUtils.h"
#include "packages/json_node/JsonNode.h"

fw::Event<> AdMediationServerController::onPopulateLumoAdsParmsCallback;

namespace {

// A random real number in 0..100 in its shortest text form ("42.7158"), so that every
// request's query differs and no cache answers it.
std::string RandomText() {
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range up to end.
  auto [end, ec] = std::to_chars(text, text + sizeof text, fw::Random::Range(0.0f, 100.0f));
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

DomainName ConfiguredDomain() {
  LumoAllPluginsDonotDestroy* plugins = LumoAllPluginsDonotDestroy::instance();
  return plugins ? plugins->_domianNameURL : DomainName::NONE;
}

}  // namespace

AdMediationServerController& AdMediationServerController::Instance() {
  static AdMediationServerController controller;
  return controller;
}

std::string AdMediationServerController::ConfigurationUrl(const std::string& base) {
  return base + "AdsMediation/" + fw::Application::identifier() + ".json" + "?random=" + RandomText();
}

fw::Routine AdMediationServerController::DownloadAdsData(LumoAdsManager* manager) {
  LumoLogsManager& logs = LumoLogsManager::instance();
  const std::string base = LumoUtils::GetDomainStringFromEnum(ConfiguredDomain());
  if (base.empty()) {
    logs.DebugLogError(manager, "Dear Developer Select Domain Name For Cross Promotion");
    co_return;
  }
  // GetAdsJson hands the request back through this pointer, which keeps the answer readable after
  // the download routine has ended. It must be set by the time the await returns, since the checks
  // below read it directly.
  std::shared_ptr<fw::WebRequest> request;
  // Named, not temporaries inside the co_await expression (the compiler mishandles those).
  const std::string url = ConfigurationUrl(base);
  fw::Routine download = manager->GetAdsJson(url, &request);
  co_await download;

  // An HTTP error such as 404 is handled first, because only then does the message about the
  // missing package file fit. Failures without such a status fall through to the next check.
  if (request->Status() >= 400) {
    logs.DebugLogError(manager, request->Error());
    logs.DebugLogError(manager, "Package Name: " + fw::Application::identifier() + ".json" + " not Found On Server");
    manager->ReadJsonAdsDataFromFile();
    co_return;
  }
  if (!request->Error().empty()) {
    logs.DebugLogError(manager, request->Error());
    manager->ReadJsonAdsDataFromFile();
    co_return;
  }
  logs.DebugLog(manager, "AllDataJson: " + request->Body());
  std::string parseError;
  const fw::JsonNode root = fw::JsonNode::Parse(request->Body(), &parseError);
  // Unlike a failed transfer, malformed text does not load the built-in configuration; the manager
  // keeps the settings it had.
  if (!parseError.empty()) {
    logs.DebugLogError(manager, "Error in json response format");
    co_return;
  }
  populateLumoAdsParamsFromResponse(root, *manager);
}

// The reading rules are LumoAdsConfigReader's; here the result is applied in order,
// with its messages.
void AdMediationServerController::populateLumoAdsParamsFromResponse(const fw::JsonNode& root,
                                                                    LumoAdsManager& manager) {
  LumoLogsManager& logs = LumoLogsManager::instance();
  LumoAdsConfig config = LumoAdsConfigReader::Read(root);
  if (config.lumoLogs) {
    manager._LumoLogs = true;
    logs.DebugLog(&manager, "LumoLogs are enabled From Server Side");
  } else {
    logs.DebugLog(&manager, "LumoLogs are Disabled From Server Side");
    // Cleared after the message, so the message is logged under the previous setting.
    manager._LumoLogs = false;
  }

  if (!config.allEnabled) {
    logs.DebugLog(&manager, "Ads are Disabled From Server Side");
    // This also turns _LumoLogs back on, so a configuration with both logs and ads off ends with
    // logs on.
    populateLumoAdsParamsEmpty(manager);
    return;
  }
  manager._AllEnabled = true;
  logs.DebugLog(&manager, "Ads are enabled From Server Side");

  // An absent test mode leaves the manager's current value untouched.
  if (config.testMode) manager._TestMode = *config.testMode;
  if (config.ids) {
    manager._lumoAdNetworkIDS = std::move(*config.ids);
  } else {
    // Missing ids do not stop the update: the earlier ids stay and the ad type below is still
    // applied.
    logs.DebugLogError(&manager, "Error in json response format");
  }
  // Without an ad type the event is not raised, although the flags and ids above have already been
  // applied.
  if (!config.adType) return;
  manager._lumoAdType = std::move(*config.adType);

  if (onPopulateLumoAdsParmsCallback.Count() > 0) onPopulateLumoAdsParmsCallback.Invoke();
}

void AdMediationServerController::populateLumoAdsParamsEmpty(LumoAdsManager& manager) {
  manager._LumoLogs = true;
  manager._AllEnabled = false;
  manager._TestMode = false;
  manager._lumoAdNetworkIDS = LumoAdNetworkIDS{};
  manager._lumoAdType = LumoAdType{};
}

void AdMediationServerController::populateLumoAdsParamsFromFile(const std::string& json, LumoAdsManager& manager) {
  std::string parseError;
  const fw::JsonNode root = fw::JsonNode::Parse(json, &parseError);
  if (!parseError.empty()) {
    // Here a parse failure wipes the manager's settings, whereas DownloadAdsData leaves them as
    // they were.
    populateLumoAdsParamsEmpty(manager);
    return;
  }
  populateLumoAdsParamsFromResponse(root, manager);
}
