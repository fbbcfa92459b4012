#pragma once
// LumoUtils: conversions between the ads configuration's texts and the ad layer's
// enumerations, the configuration server's base address, and the banner conversions
// to the Pennant ad network. Comparisons are exact (case-sensitive). Pure functions.
#include <optional>
#include <string>
#include <string_view>

#include "game/sdk/AdNetworkName.h"
#include "game/sdk/BannerPosition.h"
#include "game/sdk/BannerSize.h"
#include "game/sdk/DomainName.h"
#include "game/sdk/PlaceholderName.h"
#include "packages/admob_ads/PennantAdPosition.h"
#include "packages/admob_ads/PennantAdSize.h"

class LumoUtils {
 public:
  LumoUtils() = delete;

  // "Admob" → ADMOB, "Unity" → UNITY, "LumoAds", "Applovin", "Facebook", "IronSource",
  // "Mopub"; anything else ("Vungle" included) → NONE.
  static AdNetworkName GetNetworkNameEnumFromString(std::string_view text);
  // A member name of PlaceholderName → that member; anything else → NONE.
  static PlaceholderName GetPlaceholderNameEnumFromString(std::string_view text);
  // "TopCentre" → Top, "BottomCentre" → Bottom, "TopLeft", "TopRight", "BottomLeft",
  // "BottomRight"; anything else or none → Top.
  static BannerPosition GetBannerPositionEnumFromString(const std::optional<std::string>& text);
  // "Banner", "MediumRectangle", "IABBanner", "Leaderboard", "SmartBanner"; anything
  // else or none → Banner.
  static BannerSize GetBannerSizeEnumFromString(const std::optional<std::string>& text);

  // The base address of the member's configuration server, ending in "/" (the
  // services URL override when one is in force, LumoConstants); "" for NONE and for
  // values that are no member.
  static std::string GetDomainStringFromEnum(DomainName domain);

  // The Pennant size of the same name; nothing for NONE, 0 or any other value.
  static std::optional<fw::PennantAdSize> GetAdmobBannerSizeFromLumoBannerSize(BannerSize size);
  // The Pennant position of the same name for Top … BottomRight; TopRight otherwise.
  static fw::PennantAdPosition GetAdmobBannerPosFromLumoBannerPos(BannerPosition position);
};
