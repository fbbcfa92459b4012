#pragma once
// IMarqueeListener: receives the Marquee network's events (MarqueeAds::AddListener).
// Every call arrives on the main thread in a callback dispatch (AdCallbackQueue),
// never inside the MarqueeAds call that caused it.
#include <string>

#include "packages/unity_ads/MarqueeShowResult.h"

namespace fw {

class IMarqueeListener {
 public:
  virtual ~IMarqueeListener() = default;
  // A placement has an ad ready to show.
  virtual void OnMarqueeReady(const std::string& placementId) = 0;
  // A load, initialisation or show failed; `message` says why.
  virtual void OnMarqueeError(const std::string& message) = 0;
  // A video of that placement started.
  virtual void OnMarqueeStart(const std::string& placementId) = 0;
  // A video of that placement ended (or could not be shown: Failed).
  virtual void OnMarqueeFinish(const std::string& placementId, MarqueeShowResult result) = 0;
};

}  // namespace fw
