/*
 * Fetches an analytics configuration, starts the analytics service with it and passes events
 * through a chain of gates. Start launches FirstRun, which awaits the controller's download and
 * then sends three launch events. The controller's event, subscribed while the component is
 * enabled, leads to IntializeFlurry. The LogEvent overloads all end in the string version, which
 * checks that Awake has run, that analytics are enabled and that an id is present. The enabled
 * flag and the ids are therefore shared state that must be in place before an event can go out.
 */
#include "game/sdk/LumoAnalyticsManager.h"

#include <cstdlib>
#include <functional>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "engine/system/Application.h"
#include "game/sdk/DomainName.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoAnalyticConstants.h"
#include "game/sdk/LumoAnalyticsServerController.h"
#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoLogsManager.h"
#include "packages/analytics_service/AnalyticsBuilder.h"
#include "packages/analytics_service/AnalyticsService.h"

FW_COMPONENT(LumoAnalyticsManager);

namespace {
fw::Ref<LumoAnalyticsManager> g_instance;
// The server chosen on the services object; NONE without one.
DomainName ConfiguredDomain() {
  LumoAllPluginsDonotDestroy* plugins = LumoAllPluginsDonotDestroy::instance();
  return plugins ? plugins->_domianNameURL : DomainName::NONE;
}
}  // namespace

// Registers a component found by search but does not set isFromAwake, so LogEvent on a manager
// whose Awake has not run yet still refuses.
LumoAnalyticsManager* LumoAnalyticsManager::Instance() {
  if (LumoAnalyticsManager* live = g_instance.Get()) return live;
  if (!fw::Engine::HasCurrent()) return nullptr;
  if (auto* found = fw::GameObject::FindObjectOfType<LumoAnalyticsManager>()) {
    g_instance = found;
    fw::GameObject::DontDestroyOnLoad(found->gameObject());
    return found;
  }
  return nullptr;
}

void LumoAnalyticsManager::Visit(fw::Archive& a) {
  a("_AnalyticsEnabled", _AnalyticsEnabled);
  a("_DebugMode", _DebugMode);
  a("_adAnalyticsIDS", _adAnalyticsIDS);
}

void LumoAnalyticsManager::Awake() {
  // Tested before g_instance is assigned, so a component that takes this branch does not replace
  // the registered one. The return is needed because Destroy does not end this method.
  if (isFromAwake) {
    fw::Object::Destroy(gameObject());
    return;
  }
  g_instance = this;
  fw::GameObject::DontDestroyOnLoad(gameObject());
  isFromAwake = true;
}

// The subscription must exist before Start begins the download, or the event could pass unheard
// and the service would not be started. The key this is what OnDisable uses to remove it.
void LumoAnalyticsManager::OnEnable() {
  LumoAnalyticsServerController::onPopulateLumoAdsParmsCallback.Add(
      this, [this] { LumoAnalyticsServerController_onPopulateLumoAdsParmsCallback(); });
}

void LumoAnalyticsManager::OnDisable() { LumoAnalyticsServerController::onPopulateLumoAdsParmsCallback.Remove(this); }

void LumoAnalyticsManager::Start() { StartCoroutine(FirstRun()); }

fw::Routine LumoAnalyticsManager::FirstRun() {
  // The events below must wait for this: LogEvent drops them while analytics are disabled or the
  // id is empty, and the download is what may supply both.
  co_await LumoAnalyticsServerController::Instance().DownloadAllJsonData(this);
  const DomainName domain = ConfiguredDomain();
  // The 0 is ignored for these event types. With the identifier com.example.game the event is
  // "GameLaunch_com.example.game".
  LogEvent(getStringFromEventType(LumoAnalyticsEvent::GameLaunch, 0) + "_" + fw::Application::identifier());
  LogEvent(getStringFromEventType(LumoAnalyticsEvent::VersionNo, 0) + "_" + fw::Application::version());
  LogEvent(getStringFromEventType(LumoAnalyticsEvent::DomainName, 0) + "_" + std::string(MemberName(domain)));
  // Also reached when the gates refused all three events, since a refusal is an ordinary return.
  startupFinished_ = true;
}

void LumoAnalyticsManager::OnApplicationQuit() {
  LogEvent(getStringFromEventType(LumoAnalyticsEvent::OnApplicationQuit, 0));
}

// Only hands back the request; waiting for it is the job of WaitForRequest.
std::shared_ptr<fw::WebRequest> LumoAnalyticsManager::GetAdsJson(const std::string& url) {
  return fw::WebRequest::Get(url, fw::WebRequestOptions{LumoConstants::RequestTimeoutSeconds()});
}

// Takes the request by value, so it stays alive while the routine is suspended even if the caller
// lets go of its own pointer. The request must not be null, as the predicate calls it unchecked.
fw::Routine LumoAnalyticsManager::WaitForRequest(std::shared_ptr<fw::WebRequest> request) {
  // A named predicate: g++ 12 destroys a lambda temporary with owning captures twice
  // when it is built inside the co_await expression.
  std::function<bool()> done = [request] { return request->IsDone(); };
  co_await fw::WaitUntil(std::move(done));
}

void LumoAnalyticsManager::ReadJsonAdsDataFromFile() {
  std::shared_ptr<fw::TextAsset> asset = fw::Assets::LoadResourceText(LumoAnalyticConstants::FILE_PATH_AnalyticData);
  // A missing text leaves the current settings as they are and does not call the controller.
  if (!asset) {
    LumoLogsManager::instance().DebugLogError(this, "ReadJsonAdsDataFromFile() Analytics Json Data Not Found");
    return;
  }
  LumoLogsManager::instance().DebugLog(this, "jsonString: " + asset->text);
  LumoAnalyticsServerController::Instance().populateLumoAnalyticsParamsFromFile(asset->text, *this);
}

// Enabled analytics with an empty id pass this gate; IntializeFlurry then stops by itself.
void LumoAnalyticsManager::LumoAnalyticsServerController_onPopulateLumoAdsParmsCallback() {
  if (ShouldProceedForAnalytics()) IntializeFlurry();
}

void LumoAnalyticsManager::IntializeFlurry() {
  if (_adAnalyticsIDS._FlurryID.empty()) {
    LumoLogsManager::instance().DebugLog(this, "Flurry Id empty");
    return;
  }
  // _DebugMode and the id are read at this moment, so the configuration must already be stored in
  // the fields when the event is raised.
  fw::AnalyticsBuilder()
      .withCrashReporting(true)
      .withLogEnabled(_DebugMode)
      .withLogLevel(fw::AnalyticsOptions::LogLevel::Verbose)
      .build(_adAnalyticsIDS._FlurryID);
}

bool LumoAnalyticsManager::ShouldProceedForAnalytics() {
  if (!_AnalyticsEnabled) {
    LumoLogsManager::instance().DebugLog(this, "Analytics are disabled From Server");
    return false;
  }
  return true;
}

// Adds the id check to the general gate. The flag is tested first, so disabled analytics log that
// reason and not the empty id.
bool LumoAnalyticsManager::ShouldProceedForFlurry() {
  if (!ShouldProceedForAnalytics()) return false;
  if (_adAnalyticsIDS._FlurryID.empty()) {
    LumoLogsManager::instance().DebugLog(this, "Flurry Id empty");
    return false;
  }
  return true;
}

void LumoAnalyticsManager::LogEvent(const std::string& EventName) {
  // Comes before the other gates, so a manager that skipped Awake reports an error even when
  // analytics are disabled.
  if (!isFromAwake) {
    LumoLogsManager::instance().DebugLogError(this, "LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
    return;
  }
  if (!ShouldProceedForAnalytics()) return;
  // The echo precedes the id check: in debug mode an event with an empty id still appears in the
  // log, though it is not sent.
  if (_DebugMode) LumoLogsManager::instance().DebugLog(this, "LumoAnalytics EVENT: " + EventName);
  if (ShouldProceedForFlurry()) fw::AnalyticsService::LogEvent(EventName);
}

// Meant for events without a number; a numbered one gets 0, so LevelPlay becomes "level_0_play".
void LumoAnalyticsManager::LogEvent(LumoAnalyticsEvent e) { LogEvent(getStringFromEventType(e, 0)); }

void LumoAnalyticsManager::LogEvent(LumoAnalyticsEvent e, int number) { LogEvent(getStringFromEventType(e, number)); }

std::string LumoAnalyticsManager::getStringFromEventType(LumoAnalyticsEvent e, int number) {
  // The sign is dropped, so PlayerPurchased with -3 gives "player_3_purchased". Widening to long
  // long first keeps the lowest int from overflowing when negated: -2147483648 becomes
  // "2147483648".
  const std::string n = std::to_string(std::llabs(static_cast<long long>(number)));
  // Cases that do not use n ignore the number. There is no default label, so compilers that check
  // enum switches can point out an enumerator added without a name.
  switch (e) {
    case LumoAnalyticsEvent::DomainName: return "DomainName";
    case LumoAnalyticsEvent::VersionNo: return "VersionNo";
    case LumoAnalyticsEvent::GameLaunch: return "GameLaunch";
    case LumoAnalyticsEvent::PlayBtn: return "play_btn_click";
    case LumoAnalyticsEvent::SettingsBtn: return "settings_btn_click";
    case LumoAnalyticsEvent::RateUsBtn: return "rateus_btn_click";
    case LumoAnalyticsEvent::RateUsInGame: return "rateus_in_game";
    case LumoAnalyticsEvent::RateUsYes: return "rateus_yes";
    case LumoAnalyticsEvent::RateUsNo: return "rateus_no";
    case LumoAnalyticsEvent::MoreGamesBtn: return "moregames_btn_click";
    case LumoAnalyticsEvent::ExitBtn: return "exit_btn_click";
    case LumoAnalyticsEvent::HelpBtn: return "help_ban_click";
    case LumoAnalyticsEvent::ShopOpen: return "shop_open";
    case LumoAnalyticsEvent::WatchVideoUnlockLvl: return "watch_video_UnlcokLVL";
    case LumoAnalyticsEvent::WatchVideoEarnCoins: return "watch_video_EarnCoins";
    case LumoAnalyticsEvent::PlayerPurchased: return "player_" + n + "_purchased";
    case LumoAnalyticsEvent::PlayerSelect: return "player_" + n + "_selected";
    case LumoAnalyticsEvent::VehiclePurchased: return "vehicle_" + n + "_purchased";
    case LumoAnalyticsEvent::VehicleSelect: return "vehicle_" + n + "_selected";
    case LumoAnalyticsEvent::WeaponPurchased: return "weapon_" + n + "_purchased";
    case LumoAnalyticsEvent::WeaponSelect: return "weapon_" + n + "_selected";
    case LumoAnalyticsEvent::ToolPurchased: return "tool_" + n + "_purchased";
    case LumoAnalyticsEvent::ToolSelect: return "tool_" + n + "_selected";
    case LumoAnalyticsEvent::ItemPurchased: return "item_" + n + "_purchased";
    case LumoAnalyticsEvent::ItemSelect: return "item_" + n + "_selected";
    case LumoAnalyticsEvent::InAppPurchased: return "iap_bundle_" + n + "_purchased";
    case LumoAnalyticsEvent::LevelPlay: return "level_" + n + "_play";
    case LumoAnalyticsEvent::LevelFailed: return "level_" + n + "_failed";
    case LumoAnalyticsEvent::LevelComplete: return "level_" + n + "_complete";
    case LumoAnalyticsEvent::GameModeSelected: return "gamemode_" + n + "_selected";
    case LumoAnalyticsEvent::OnApplicationPause: return "OnApplicationPause";
    case LumoAnalyticsEvent::OnApplicationResume: return "OnApplicationResume";
    case LumoAnalyticsEvent::OnApplicationQuit: return "OnApplicationQuit";
  }
  // Reached for a value that matches no case, such as an integer cast to the enum; the event is
  // then still sent, under this name.
  return "unrecognized";
}
