/*
 * Holds together the per-format settings that LumoAdsConfigReader fills and LumoAdsManager
 * consults: switch, size, position and networks for the banner and the native rectangle, and
 * placement lists for the interstitial and rewarded ads.
 */
#pragma once
// LumoAdType: the four ad formats of the ads configuration. A plain record.
#include "game/sdk/LumoBannerMediation.h"
#include "game/sdk/LumoInterstitialMediation.h"
#include "game/sdk/LumoNativeRectMediation.h"
#include "game/sdk/LumoRewardedMediation.h"

struct LumoAdType {
  LumoBannerMediation _lumoBannerMediation;
  LumoInterstitialMediation _lumoInterstitialMediation;
  LumoRewardedMediation _lumoRewardedMediation;
  LumoNativeRectMediation _lumoNativeRectMediation;

  // Compares member by member, so each format record needs its own ==.
  bool operator==(const LumoAdType&) const = default;

  template <class A>
  void Visit(A& a) {
    a("_lumoBannerMediation", _lumoBannerMediation);
    a("_lumoInterstitialMediation", _lumoInterstitialMediation);
    a("_lumoRewardedMediation", _lumoRewardedMediation);
    a("_lumoNativeRectMediation", _lumoNativeRectMediation);
  }
};
