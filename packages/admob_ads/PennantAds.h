#pragma once
// PennantAds: the Pennant ad network stand-in (banner views, interstitials, rewarded
// ads). This class is the SDK's entry point: initialisation with the app id and the
// network's published test ids.
//
//   fw::PennantAds::Initialize("pennant-app~ferrowind-0001");
//   auto banner = std::make_unique<fw::PennantBannerView>(id, fw::PennantAdSize::Banner,
//                                                         fw::PennantAdPosition::Bottom);
//   banner->LoadAd(fw::PennantAdRequest{});
//
// Like a real network, a load takes time and can fail (AdFill), a show draws an
// overlay through the UI (AdOverlay), and every event arrives on the main thread in
// a later callback dispatch (AdCallbackQueue), after the call that caused it returned.
// A load before Initialize fails with kNotInitialised. State belongs to the current
// engine. Main thread only.
#include <string>

namespace fw {

class PennantAds {
 public:
  // Published test ids (settings): loads with them always draw the "Test ad" caption.
  static constexpr const char* kTestAppId = "pennant-test-app~0000000000";
  static constexpr const char* kTestBannerId = "pennant-test/banner/1000000001";
  static constexpr const char* kTestInterstitialId = "pennant-test/interstitial/1000000002";
  static constexpr const char* kTestRewardedId = "pennant-test/rewarded/1000000003";

  // Length of a rewarded ad's video, in seconds of unscaled time (setting).
  static constexpr float kRewardedVideoSeconds = 5.0f;

  // Load failure texts.
  static constexpr const char* kNotInitialised = "Pennant ads are not initialised";
  static constexpr const char* kNoFill = "No fill";
  static constexpr const char* kInvalidAdUnit = "Invalid ad unit id";
  static constexpr const char* kInvalidSize = "Invalid ad size";
  static constexpr const char* kNotReady = "The ad is not loaded";

  // Initialises the network for the current engine; an empty id is refused with a
  // warning. A second call replaces the app id.
  static void Initialize(const std::string& appId);
  static bool IsInitialized();
  // "" before Initialize.
  static std::string AppId();
  // True for the published test ids above.
  static bool IsTestId(const std::string& id);
};

}  // namespace fw
