#pragma once
// LumoAdNetworkIDS: the ad networks' ids from the ads configuration. A plain record.
// An id the configuration does not give is empty; every user treats empty as missing.
// Only the first six ids are used (by the Pennant and Marquee set-up); the others
// are carried and never read, and the configuration never fills _VungleAppID.
#include <string>

struct LumoAdNetworkIDS {
  std::string _admobAppID;
  std::string _admobBannerID;
  std::string _admobInterstitialID;
  std::string _admobRewardedID;
  std::string _admobNativeRectID;
  std::string _unityAppID;
  std::string _fbBannerID;
  std::string _fbInterID;
  std::string _fbRewardedID;
  std::string _ISAPPID;
  std::string _AppLovinSDKKey;
  std::string _VungleAppID;
  std::string _MopubBannerID;
  std::string _MopubInterstitialID;
  std::string _MopubRewardedID;

  bool operator==(const LumoAdNetworkIDS&) const = default;

  template <class A>
  void Visit(A& a) {
    a("_admobAppID", _admobAppID);
    a("_admobBannerID", _admobBannerID);
    a("_admobInterstitialID", _admobInterstitialID);
    a("_admobRewardedID", _admobRewardedID);
    a("_admobNativeRectID", _admobNativeRectID);
    a("_unityAppID", _unityAppID);
    a("_fbBannerID", _fbBannerID);
    a("_fbInterID", _fbInterID);
    a("_fbRewardedID", _fbRewardedID);
    a("_ISAPPID", _ISAPPID);
    a("_AppLovinSDKKey", _AppLovinSDKKey);
    a("_VungleAppID", _VungleAppID);
    a("_MopubBannerID", _MopubBannerID);
    a("_MopubInterstitialID", _MopubInterstitialID);
    a("_MopubRewardedID", _MopubRewardedID);
  }
};
