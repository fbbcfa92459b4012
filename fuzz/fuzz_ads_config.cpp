// Feeds arbitrary bytes to the ads configuration reader (what the server or the
// built-in text may hold) and checks what it accepts: every value it hands on is a
// member of its enumeration, nothing is read past a switched-off master switch, and
// reading is repeatable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/sdk/LumoAdsConfigReader.h"
#include "packages/json_node/JsonNode.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckNetworks(const std::vector<AdNetworkName>& list) {
  for (AdNetworkName n : list) {
    const int v = static_cast<int>(n);
    Check(v >= -1 && v <= 7 && n != AdNetworkName::VUNGLE);  // "Vungle" reads as NONE
  }
}

template <class Record>
void CheckBannerLike(const Record& r) {
  const int position = static_cast<int>(r._position), size = static_cast<int>(r._size);
  Check(position >= 0 && position <= 5);  // Top … BottomRight; never Center or NONE
  Check(size >= 1 && size <= 5);
  CheckNetworks(r._adNetworkName);
}

void CheckPlacements(const std::vector<PlaceHolder>& list, const fw::JsonNode& placeholder) {
  Check(list.size() == placeholder.Members().size());
  for (const PlaceHolder& p : list) {
    const int v = static_cast<int>(p._placeholderName);
    Check(v >= -1 && v <= 19);
    CheckNetworks(p._adNetworkName);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const fw::JsonNode root = fw::JsonNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!error.empty()) return 0;  // the caller installs the empty configuration
  const LumoAdsConfig config = LumoAdsConfigReader::Read(root);
  Check(config == LumoAdsConfigReader::Read(root));
  if (!config.allEnabled) {
    Check(!config.testMode && !config.ids && !config.adType);
    return 0;
  }
  if (config.ids) Check(config.ids->_VungleAppID.empty());
  if (config.adType) {
    const fw::JsonNode adType = root["AdType"];
    CheckBannerLike(config.adType->_lumoBannerMediation);
    CheckBannerLike(config.adType->_lumoNativeRectMediation);
    CheckPlacements(config.adType->_lumoInterstitialMediation._placeHolder, adType["Interstitial"]["placeholder"]);
    CheckPlacements(config.adType->_lumoRewardedMediation._placeHolder, adType["Rewarded"]["placeholder"]);
  }
  return 0;
}
