/*
 * Fetches the analytics configuration, copies it into a LumoAnalyticsManager and tells subscribers
 * when analytics are on. DownloadAllJsonData picks the server, lets the manager start the request
 * and waits for it inside the manager's routine. A parsed answer goes to
 * populateLumoAnalyticsParamsFromResponse; a failed request makes the manager hand its built-in
 * text to populateLumoAnalyticsParamsFromFile, which ends in the same step. The settings live in
 * the manager, and the event is static, shared by all subscribers.
 */
#include "game/sdk/LumoAnalyticsServerController.h"

#include <memory>
#include <sstream>

#include "engine/net/WebRequest.h"
#include "engine/system/Application.h"
#include "engine/system/Random.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoAnalyticConstants.h"
#include "game/sdk/LumoAnalyticsConfigReader.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/sdk/LumoLogsManager.h"
#include "game/sdk/LumoUtils.h"
#include "packages/json_node/JsonNode.h"

fw::Event<> LumoAnalyticsServerController::onPopulateLumoAdsParmsCallback;

namespace {

// A random real number in 0..100 in its default text form ("42.7158"), so that each
// request's query differs and no cache answers it.
std::string RandomText() {
  std::ostringstream text;
  text << fw::Random::Range(0.0f, 100.0f);
  return text.str();
}

// The server chosen on the services object; NONE without one.
DomainName ConfiguredDomain() {
  // A missing services object counts as NONE, which GetDomainStringFromEnum turns into an empty
  // base.
  LumoAllPluginsDonotDestroy* plugins = LumoAllPluginsDonotDestroy::instance();
  return plugins ? plugins->_domianNameURL : DomainName::NONE;
}

}  // namespace

LumoAnalyticsServerController& LumoAnalyticsServerController::Instance() {
  static LumoAnalyticsServerController controller;
  return controller;
}

// The parts are joined as they are, so a base without its final slash would run into the path.
std::string LumoAnalyticsServerController::ConfigurationUrl(const std::string& base) {
  return base + LumoAnalyticConstants::ANALYTICS_PATH + fw::Application::identifier() + ".json" + "?random=" +
         RandomText();
}

fw::Routine LumoAnalyticsServerController::DownloadAllJsonData(LumoAnalyticsManager* manager) {
  LumoLogsManager& logs = LumoLogsManager::instance();
  const std::string base = LumoUtils::GetDomainStringFromEnum(ConfiguredDomain());
  // Stopping here leaves the manager's present settings in place and raises no event.
  if (base.empty()) {
    logs.DebugLogError(manager, "Dear Developer Select Domain Name");
    co_return;
  }
  const std::shared_ptr<fw::WebRequest> request = manager->GetAdsJson(ConfigurationUrl(base));
  // This suspends the routine, not the thread. GetAdsJson returns an unfinished request, so Error,
  // Status and Body are read only after this wait.
  co_await manager->WaitForRequest(request);

  if (!request->Error().empty()) {
    logs.DebugLogError(manager, request->Error());
    // A 404 logs this second line too; a failure with a status below 400 logs just the error text.
    if (request->Status() >= 400) {
      logs.DebugLogError(manager,
                         "Package Name: " + fw::Application::identifier() + ".json" + " not Found On Server");
    }
    // The event can still be raised on this path, if the built-in text enables analytics.
    manager->ReadJsonAdsDataFromFile();
    co_return;
  }
  logs.DebugLog(manager, "AllJsonData: " + request->Body());
  const fw::JsonNode root = fw::JsonNode::Parse(request->Body());
  // An unreadable download keeps the manager's settings, whereas an unreadable built-in text
  // clears them.
  if (root.IsNull()) {
    logs.DebugLogError(manager, "Error in json response format");
    co_return;
  }
  populateLumoAnalyticsParamsFromResponse(root, *manager);
}

void LumoAnalyticsServerController::populateLumoAnalyticsParamsFromResponse(const fw::JsonNode& root,
                                                                          LumoAnalyticsManager& manager) {
  LumoLogsManager& logs = LumoLogsManager::instance();
  // The settings must be in the manager before the event below, because its handler checks the
  // switch and starts the service with the key.
  const LumoAnalyticsConfigReader::Result read = LumoAnalyticsConfigReader::Read(
      root, manager._AnalyticsEnabled, manager._DebugMode, manager._adAnalyticsIDS);
  if (!read.enabled) {
    logs.DebugLog(&manager, "Analytics are Disabled From Server Side");
    return;
  }
  logs.DebugLog(&manager, "Analytics are enabled From Server Side");
  // Missing ids are logged but do not hold back the event.
  if (read.idsMissing) logs.DebugLogError(&manager, "Error in json response format");
  if (onPopulateLumoAdsParmsCallback.Count() > 0) onPopulateLumoAdsParmsCallback.Invoke();
}

void LumoAnalyticsServerController::PopulateLumoAnalyticsParamsEmpty(LumoAnalyticsManager& manager) {
  manager._AnalyticsEnabled = false;
  manager._DebugMode = false;
  manager._adAnalyticsIDS = LumoAdAnalyticsIDS{};
}

void LumoAnalyticsServerController::populateLumoAnalyticsParamsFromFile(const std::string& json,
                                                                       LumoAnalyticsManager& manager) {
  const fw::JsonNode root = fw::JsonNode::Parse(json);
  if (root.IsNull()) {
    PopulateLumoAnalyticsParamsEmpty(manager);
    return;
  }
  populateLumoAnalyticsParamsFromResponse(root, manager);
}
