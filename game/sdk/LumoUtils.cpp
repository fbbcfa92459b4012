/*
 * Turns the texts of the ads configuration into enums, and enums into server addresses or the ad
 * library's banner values. Texts must match exactly, including case, and an unknown one gives a
 * default instead of an error. The functions store nothing themselves, but GetDomainStringFromEnum
 * depends on the override kept by LumoConstants.
 */
#include "game/sdk/LumoUtils.h"

#include "game/sdk/LumoConstants.h"

AdNetworkName LumoUtils::GetNetworkNameEnumFromString(std::string_view text) {
  if (text == LumoConstants::ADMOB) return AdNetworkName::ADMOB;
  if (text == LumoConstants::UNITY) return AdNetworkName::UNITY;
  if (text == LumoConstants::LUMOADS) return AdNetworkName::LUMOADS;
  if (text == LumoConstants::APPLOVIN) return AdNetworkName::APPLOVIN;
  if (text == LumoConstants::FACEBOOK) return AdNetworkName::FACEBOOK;
  if (text == LumoConstants::IRONSOURCE) return AdNetworkName::IRONSOURCE;
  if (text == LumoConstants::MOPUB) return AdNetworkName::MOPUB;
  // Text without a branch above ends here, for example "admob" in lower case.
  return AdNetworkName::NONE;
}

PlaceholderName LumoUtils::GetPlaceholderNameEnumFromString(std::string_view text) {
  // The index of the matching name becomes the enum value, so a match at index 2 gives the member
  // with value 2. The table and PlaceholderName must therefore keep the same order. If a name
  // occurred twice, the first would win.
  for (size_t i = 0; i < kPlaceholderNames.size(); ++i)
    if (kPlaceholderNames[i] == text) return static_cast<PlaceholderName>(i);
  return PlaceholderName::NONE;
}

BannerPosition LumoUtils::GetBannerPositionEnumFromString(const std::optional<std::string>& text) {
  if (!text) return BannerPosition::Top;
  if (*text == LumoConstants::TOP_CENTRE) return BannerPosition::Top;
  if (*text == LumoConstants::BOTTOM_CENTRE) return BannerPosition::Bottom;
  if (*text == LumoConstants::TOP_LEFT) return BannerPosition::TopLeft;
  if (*text == LumoConstants::TOP_RIGHT) return BannerPosition::TopRight;
  if (*text == LumoConstants::BOTTOM_LEFT) return BannerPosition::BottomLeft;
  if (*text == LumoConstants::BOTTOM_RIGHT) return BannerPosition::BottomRight;
  // "Center" has no branch, so it gives Top, just as a missing text does.
  return BannerPosition::Top;
}

BannerSize LumoUtils::GetBannerSizeEnumFromString(const std::optional<std::string>& text) {
  if (!text) return BannerSize::Banner;
  if (*text == LumoConstants::SIZE_BANNER) return BannerSize::Banner;
  if (*text == LumoConstants::SIZE_MEDIUM_RECTANGLE) return BannerSize::MediumRectangle;
  if (*text == LumoConstants::SIZE_IAB_BANNER) return BannerSize::IABBanner;
  if (*text == LumoConstants::SIZE_LEADERBOARD) return BannerSize::Leaderboard;
  if (*text == LumoConstants::SIZE_SMART_BANNER) return BannerSize::SmartBanner;
  // An unknown size gives Banner like a missing one, so this function never returns NONE.
  return BannerSize::Banner;
}

std::string LumoUtils::GetDomainStringFromEnum(DomainName domain) {
  const char* base = nullptr;
  // Without a default case, a compiler that checks enum switches can point out a new member that
  // has no address.
  switch (domain) {
    case DomainName::TALVERIN_DOT_COM: base = LumoConstants::TALVERIN_DOT_COM_URL; break;
    case DomainName::ORMSTAD_DOT_COM: base = LumoConstants::ORMSTAD_DOT_COM_URL; break;
    case DomainName::BRELLOCK_DOT_COM: base = LumoConstants::BRELLOCK_DOT_COM_URL; break;
    case DomainName::QUENTARO_DOT_COM: base = LumoConstants::QUENTARO_DOT_COM_URL; break;
    case DomainName::NONE: break;
  }
  // This test comes before the override, so NONE gives an empty text even while an override is
  // set. DownloadAllJsonData relies on that to notice that no server was chosen.
  if (!base) return "";
  const std::string& override = LumoConstants::ServicesUrlOverride();
  // The override replaces the address of whichever server was chosen, and LumoConstants has
  // already given it its final slash.
  return override.empty() ? std::string(base) : override;
}

std::optional<fw::PennantAdSize> LumoUtils::GetAdmobBannerSizeFromLumoBannerSize(BannerSize size) {
  switch (size) {
    case BannerSize::Banner: return fw::PennantAdSize::Banner;
    case BannerSize::MediumRectangle: return fw::PennantAdSize::MediumRectangle;
    case BannerSize::IABBanner: return fw::PennantAdSize::IABBanner;
    case BannerSize::Leaderboard: return fw::PennantAdSize::Leaderboard;
    case BannerSize::SmartBanner: return fw::PennantAdSize::SmartBanner;
    case BannerSize::NONE: break;
  }
  // NONE and numbers that are no member arrive here, so callers must check for a value before
  // using the result.
  return std::nullopt;
}

fw::PennantAdPosition LumoUtils::GetAdmobBannerPosFromLumoBannerPos(BannerPosition position) {
  switch (position) {
    case BannerPosition::Top: return fw::PennantAdPosition::Top;
    case BannerPosition::Bottom: return fw::PennantAdPosition::Bottom;
    case BannerPosition::TopLeft: return fw::PennantAdPosition::TopLeft;
    case BannerPosition::TopRight: return fw::PennantAdPosition::TopRight;
    case BannerPosition::BottomLeft: return fw::PennantAdPosition::BottomLeft;
    case BannerPosition::BottomRight: return fw::PennantAdPosition::BottomRight;
    case BannerPosition::NONE:
    case BannerPosition::Center: break;
  }
  // NONE, Center and numbers that are no member give TopRight, whereas the text conversion above
  // falls back to Top.
  return fw::PennantAdPosition::TopRight;
}
