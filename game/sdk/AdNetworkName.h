#pragma once
// AdNetworkName: the ad networks the ad mediation knows. The configuration names them
// with the texts of LumoConstants (LumoUtils::GetNetworkNameEnumFromString); log lines
// use the member names (MemberName).
#include <string_view>

enum class AdNetworkName : int {
  NONE = -1,
  ADMOB = 0,
  UNITY = 1,
  LUMOADS = 2,  // the maker's own cross-promotion ads
  APPLOVIN = 3,
  FACEBOOK = 4,
  IRONSOURCE = 5,
  VUNGLE = 6,
  MOPUB = 7,
};

// "NONE", "ADMOB", ... ; "NONE" for a value that is no member.
constexpr std::string_view MemberName(AdNetworkName value) {
  switch (value) {
    case AdNetworkName::ADMOB: return "ADMOB";
    case AdNetworkName::UNITY: return "UNITY";
    case AdNetworkName::LUMOADS: return "LUMOADS";
    case AdNetworkName::APPLOVIN: return "APPLOVIN";
    case AdNetworkName::FACEBOOK: return "FACEBOOK";
    case AdNetworkName::IRONSOURCE: return "IRONSOURCE";
    case AdNetworkName::VUNGLE: return "VUNGLE";
    case AdNetworkName::MOPUB: return "MOPUB";
    case AdNetworkName::NONE: break;
  }
  return "NONE";
}
