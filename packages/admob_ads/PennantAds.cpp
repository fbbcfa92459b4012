/*
 * Keeps the ad network's app id in a service of the current engine. Initialize stores it, and the
 * ad classes ask IsInitialized, which only tests for a non-empty id, before each load.
 */
#include "packages/admob_ads/PennantAds.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/log/Log.h"

namespace fw {
namespace {

class PennantState : public EngineService {
 public:
  int Order() const override { return ServiceOrder::kAdState; }
  std::string appId;
};

PennantState* State() { return Engine::HasCurrent() ? &Engine::Current().Service<PennantState>() : nullptr; }

}  // namespace

void PennantAds::Initialize(const std::string& appId) {
  // An empty id would look the same as no initialisation, so it is refused and an earlier id stays
  // in force.
  if (appId.empty()) {
    Log::Warning("Pennant ads: Initialize refused an empty app id");
    return;
  }
  PennantState* s = State();
  if (!s) {
    Log::Warning("Pennant ads: Initialize needs a running engine");
    return;
  }
  s->appId = appId;
  Log::Info("Pennant ads: initialised with app id " + appId);
}

bool PennantAds::IsInitialized() { return !AppId().empty(); }

std::string PennantAds::AppId() {
  if (!Engine::HasCurrent()) return "";
  // A missing service reads as "", just like a missing engine.
  PennantState* s = Engine::Current().FindService<PennantState>();
  return s ? s->appId : "";
}

bool PennantAds::IsTestId(const std::string& id) {
  return id == kTestAppId || id == kTestBannerId || id == kTestInterstitialId || id == kTestRewardedId;
}

}  // namespace fw
