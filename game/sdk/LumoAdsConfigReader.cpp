/*
 * Turns the parsed configuration into an LumoAdsConfig. Read takes the switches first and goes on
 * to the ids and ad formats only when ads are enabled; the helpers above it each convert one kind
 * of JSON fragment. Missing parts become empty texts, empty lists or unset optionals, so no helper
 * reports an error.
 */
#include "game/sdk/LumoAdsConfigReader.h"

#include <utility>
#include <vector>

#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoUtils.h"
#include "packages/json_node/JsonNode.h"

namespace {

// A member that is there and not null.
bool Present(const fw::JsonNode& object, const char* key) { return object.Has(key) && !object[key].IsNull(); }

std::string Text(const fw::JsonNode& object, const char* key) { return object[key].AsString().value_or(""); }

// One entry per array element, in order.
std::vector<AdNetworkName> Networks(const fw::JsonNode& format) {
  // An element without text still makes an entry, so two elements give two networks and the order
  // is kept. The order matters: LumoAdsManager tries the networks from the front.
  std::vector<AdNetworkName> out;
  const fw::JsonNode list = format[LumoConstants::NETWORK];
  if (!list.IsArray()) return out;
  out.reserve(list.Count());
  for (size_t i = 0; i < list.Count(); ++i)
    out.push_back(LumoUtils::GetNetworkNameEnumFromString(list[i].AsString().value_or("")));
  return out;
}

// Serves the banner and the native rectangle alike; Record must have the four fields assigned
// here.
template <class Record>
Record BannerLike(const fw::JsonNode& format) {
  Record r;
  r._isEnabled = format[LumoConstants::ENABLED].AsBool();
  r._position = LumoUtils::GetBannerPositionEnumFromString(format[LumoConstants::POSITION].AsString());
  r._size = LumoUtils::GetBannerSizeEnumFromString(format[LumoConstants::SIZE].AsString());
  r._adNetworkName = Networks(format);
  return r;
}

// The members of "placeholder" in document order.
std::vector<PlaceHolder> Placements(const fw::JsonNode& format) {
  std::vector<PlaceHolder> out;
  // A placement name that occurs twice stays twice in the list; LumoAdsManager then uses the first
  // one.
  for (const auto& [key, value] : format[LumoConstants::PLACEHOLDER].Members()) {
    PlaceHolder p;
    p._placeholderName = LumoUtils::GetPlaceholderNameEnumFromString(key);
    p._adNetworkName = Networks(value);
    out.push_back(std::move(p));
  }
  return out;
}

LumoAdNetworkIDS Ids(const fw::JsonNode& ids) {
  LumoAdNetworkIDS r;
  r._admobAppID = Text(ids, LumoConstants::ADMOB_APP_ID);
  r._admobBannerID = Text(ids, LumoConstants::ADMOB_BANNER_ID);
  r._admobInterstitialID = Text(ids, LumoConstants::ADMOB_INTERSTITIAL_ID);
  r._admobRewardedID = Text(ids, LumoConstants::ADMOB_REWARDED_ID);
  r._admobNativeRectID = Text(ids, LumoConstants::ADMOB_NATIVE_RECT_ID);
  r._unityAppID = Text(ids, LumoConstants::UNITY_APP_ID);
  r._fbBannerID = Text(ids, LumoConstants::FB_BANNER_ID);
  r._fbInterID = Text(ids, LumoConstants::FB_INTER_ID);
  r._fbRewardedID = Text(ids, LumoConstants::FB_REWARDED_ID);
  r._ISAPPID = Text(ids, LumoConstants::IS_APP_ID);
  r._AppLovinSDKKey = Text(ids, LumoConstants::APPLOVIN_SDK_KEY);
  r._MopubBannerID = Text(ids, LumoConstants::MOPUB_BANNER_ID);
  r._MopubInterstitialID = Text(ids, LumoConstants::MOPUB_INTERSTITIAL_ID);
  r._MopubRewardedID = Text(ids, LumoConstants::MOPUB_REWARDED_ID);
  return r;
}

}  // namespace

LumoAdsConfig LumoAdsConfigReader::Read(const fw::JsonNode& root) {
  LumoAdsConfig c;
  c.lumoLogs = root[LumoConstants::LUMO_LOGS].AsBool();
  c.allEnabled = root[LumoConstants::ALL_ENABLED].AsBool();
  if (!c.allEnabled) return c;
  // Tested with Has and not Present: a null "TestMode" counts as given and reads false, while null
  // ids or ad types below stay unset.
  if (root.Has(LumoConstants::TEST_MODE)) c.testMode = root[LumoConstants::TEST_MODE].AsBool();
  if (Present(root, LumoConstants::AD_IDS)) c.ids = Ids(root[LumoConstants::AD_IDS]);
  if (Present(root, LumoConstants::AD_TYPE)) {
    const fw::JsonNode adType = root[LumoConstants::AD_TYPE];
    // An "AdType" without a "Banner" member still yields a whole record, with that banner disabled
    // and its network list empty.
    LumoAdType t;
    t._lumoBannerMediation = BannerLike<LumoBannerMediation>(adType[LumoConstants::BANNER_AD]);
    t._lumoInterstitialMediation._placeHolder = Placements(adType[LumoConstants::INTERSTITIAL]);
    t._lumoRewardedMediation._placeHolder = Placements(adType[LumoConstants::REWARDED]);
    t._lumoNativeRectMediation = BannerLike<LumoNativeRectMediation>(adType[LumoConstants::NATIVE_RECT]);
    c.adType = std::move(t);
  }
  return c;
}
