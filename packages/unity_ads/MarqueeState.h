#pragma once
// MarqueeState: the Marquee SDK's state for one engine (a service), shared by
// MarqueeAds and MarqueeBanner. Not for callers: use those two classes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "packages/unity_ads/MarqueeBannerPosition.h"

namespace fw {

class AdVideoOverlay;
class GameObject;
class IMarqueeListener;

class MarqueeState : public EngineService {
 public:
  int Order() const override { return ServiceOrder::kAdState; }
  struct Placement {
    bool ready = false;
    unsigned generation = 0;
  };

  // The current engine's state; null without an engine.
  static MarqueeState* Get();

  // Calls `call` on every listener in a later dispatch (listeners removed meanwhile
  // are skipped).
  void Notify(std::function<void(IMarqueeListener&)> call);
  bool Listening(IMarqueeListener* listener) const;

  bool initialized = false;
  std::string gameId;
  bool testMode = false;
  std::vector<IMarqueeListener*> listeners;
  std::map<std::string, Placement> placements;
  Ref<AdVideoOverlay> video;
  MarqueeBannerPosition bannerPosition = MarqueeBannerPosition::BOTTOM_CENTER;
  Ref<GameObject> banner;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace fw
