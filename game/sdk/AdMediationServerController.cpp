#include "game/sdk/AdMediationServerController.h"

#include <charconv>
#include <memory>

#include "engine/net/WebRequest.h"
#include "engine/system/Application.h"
#include "engine/system/Random.h"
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
  auto [end, ec] = std::to_chars(text, text + sizeof text, fw::Random::Range(0.0f, 100.0f));
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

DomainName ConfiguredDomain() {
  LumoAllPluginsDonotDestroy* plugins = LumoAllPluginsDonotDestroy::instance();
  return plugins ? plugins->_domianNameURL : DomainName::NONE;
}

// A member that is there and not null.
bool Present(const fw::JsonNode& object, const char* key) { return object.Has(key) && !object[key].IsNull(); }

std::string Text(const fw::JsonNode& object, const char* key) { return object[key].AsString().value_or(""); }

// A "Network" value: one entry per array element in order; anything but an array is
// an empty list.
std::vector<AdNetworkName> Networks(const fw::JsonNode& format) {
  std::vector<AdNetworkName> out;
  const fw::JsonNode list = format[LumoConstants::NETWORK];
  if (!list.IsArray()) return out;
  out.reserve(list.Count());
  for (size_t i = 0; i < list.Count(); ++i)
    out.push_back(LumoUtils::GetNetworkNameEnumFromString(list[i].AsString().value_or("")));
  return out;
}

template <class Record>
Record BannerLike(const fw::JsonNode& format) {
  Record r;
  r._isEnabled = format[LumoConstants::ENABLED].AsBool();
  r._position = LumoUtils::GetBannerPositionEnumFromString(format[LumoConstants::POSITION].AsString());
  r._size = LumoUtils::GetBannerSizeEnumFromString(format[LumoConstants::SIZE].AsString());
  r._adNetworkName = Networks(format);
  return r;
}

std::vector<PlaceHolder> Placements(const fw::JsonNode& format) {
  std::vector<PlaceHolder> out;
  for (const auto& [key, value] : format[LumoConstants::PLACEHOLDER].Members()) {
    PlaceHolder p;
    p._placeholderName = LumoUtils::GetPlaceholderNameEnumFromString(key);
    p._adNetworkName = Networks(value);
    out.push_back(std::move(p));
  }
  return out;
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
  std::shared_ptr<fw::WebRequest> request;
  // Named, not temporaries inside the co_await expression (the compiler mishandles those).
  const std::string url = ConfigurationUrl(base);
  fw::Routine download = manager->GetAdsJson(url, &request);
  co_await download;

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
  if (!parseError.empty()) {
    logs.DebugLogError(manager, "Error in json response format");
    co_return;
  }
  populateLumoAdsParamsFromResponse(root, *manager);
}

// Reading rules (JsonNode): a boolean is its word (literal or text, any case); other
// non-empty texts and numbers read true, the empty text and absence false; a missing
// text is empty; a missing object reads as an empty one.
void AdMediationServerController::populateLumoAdsParamsFromResponse(const fw::JsonNode& root,
                                                                    LumoAdsManager& manager) {
  LumoLogsManager& logs = LumoLogsManager::instance();
  const bool logsOn = root[LumoConstants::LUMO_LOGS].AsBool();
  if (logsOn) {
    manager._LumoLogs = true;
    logs.DebugLog(&manager, "LumoLogs are enabled From Server Side");
  } else {
    logs.DebugLog(&manager, "LumoLogs are Disabled From Server Side");
    manager._LumoLogs = false;
  }

  if (!root[LumoConstants::ALL_ENABLED].AsBool()) {
    logs.DebugLog(&manager, "Ads are Disabled From Server Side");
    populateLumoAdsParamsEmpty(manager);
    return;
  }
  manager._AllEnabled = true;
  logs.DebugLog(&manager, "Ads are enabled From Server Side");

  if (root.Has(LumoConstants::TEST_MODE)) manager._TestMode = root[LumoConstants::TEST_MODE].AsBool();

  if (Present(root, LumoConstants::AD_IDS)) {
    const fw::JsonNode ids = root[LumoConstants::AD_IDS];
    LumoAdNetworkIDS fresh;
    fresh._admobAppID = Text(ids, LumoConstants::ADMOB_APP_ID);
    fresh._admobBannerID = Text(ids, LumoConstants::ADMOB_BANNER_ID);
    fresh._admobInterstitialID = Text(ids, LumoConstants::ADMOB_INTERSTITIAL_ID);
    fresh._admobRewardedID = Text(ids, LumoConstants::ADMOB_REWARDED_ID);
    fresh._admobNativeRectID = Text(ids, LumoConstants::ADMOB_NATIVE_RECT_ID);
    fresh._unityAppID = Text(ids, LumoConstants::UNITY_APP_ID);
    fresh._fbBannerID = Text(ids, LumoConstants::FB_BANNER_ID);
    fresh._fbInterID = Text(ids, LumoConstants::FB_INTER_ID);
    fresh._fbRewardedID = Text(ids, LumoConstants::FB_REWARDED_ID);
    fresh._ISAPPID = Text(ids, LumoConstants::IS_APP_ID);
    fresh._AppLovinSDKKey = Text(ids, LumoConstants::APPLOVIN_SDK_KEY);
    fresh._MopubBannerID = Text(ids, LumoConstants::MOPUB_BANNER_ID);
    fresh._MopubInterstitialID = Text(ids, LumoConstants::MOPUB_INTERSTITIAL_ID);
    fresh._MopubRewardedID = Text(ids, LumoConstants::MOPUB_REWARDED_ID);
    manager._lumoAdNetworkIDS = std::move(fresh);
  } else {
    logs.DebugLogError(&manager, "Error in json response format");
  }

  if (!Present(root, LumoConstants::AD_TYPE)) return;
  const fw::JsonNode adType = root[LumoConstants::AD_TYPE];
  LumoAdType fresh;
  fresh._lumoBannerMediation = BannerLike<LumoBannerMediation>(adType[LumoConstants::BANNER_AD]);
  fresh._lumoInterstitialMediation._placeHolder = Placements(adType[LumoConstants::INTERSTITIAL]);
  fresh._lumoRewardedMediation._placeHolder = Placements(adType[LumoConstants::REWARDED]);
  fresh._lumoNativeRectMediation = BannerLike<LumoNativeRectMediation>(adType[LumoConstants::NATIVE_RECT]);
  manager._lumoAdType = std::move(fresh);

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
    populateLumoAdsParamsEmpty(manager);
    return;
  }
  populateLumoAdsParamsFromResponse(root, manager);
}
