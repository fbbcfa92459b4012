/*
 * Takes video placements through load, ready and show on state kept per engine in MarqueeState.
 * Initialize opens the gate for Load, a successful load answer marks the placement ready, and Show
 * spends that readiness on an overlay. Load answers come back through AdCallbackQueue, while
 * refusals and show events go out through Notify. Callbacks that hold the raw state pointer are
 * paired with its alive token.
 */
#include "packages/unity_ads/MarqueeAds.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "packages/admob_ads/AdCallbackQueue.h"
#include "packages/admob_ads/AdVideoOverlay.h"
#include "packages/unity_ads/IMarqueeListener.h"
#include "packages/unity_ads/MarqueeState.h"

namespace fw {
namespace {

bool KnownPlacement(const std::string& id) {
  return id == MarqueeAds::kVideoPlacement || id == MarqueeAds::kRewardedPlacement || id == MarqueeAds::kBannerPlacement;
}

bool ValidGameId(const std::string& id) {
  // The empty test is needed because all_of is true for an empty string. Taking unsigned char
  // matters too, as isdigit is undefined for negative char values.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

void Error(MarqueeState& s, std::string message) {
  // The message is captured by value, so the callback does not depend on this function's argument.
  s.Notify([message](IMarqueeListener& l) { l.OnMarqueeError(message); });
}

}  // namespace

void MarqueeAds::Initialize(const std::string& gameId, bool testMode) {
  MarqueeState* s = MarqueeState::Get();
  if (!s) {
    Log::Warning("Marquee ads: Initialize needs a running engine");
    return;
  }
  // This test comes before the id check, so once initialised even a malformed id gives a warning
  // and no error event. Repeating the same values returns silently.
  if (s->initialized) {
    if (gameId != s->gameId || testMode != s->testMode)
      Log::Warning("Marquee ads: already initialised with game id " + s->gameId + (s->testMode ? " (test mode)" : "") +
                   "; Initialize(" + gameId + ") ignored");
    return;
  }
  // A rejected id leaves the state untouched, so a later call with a valid id still works.
  if (!ValidGameId(gameId)) {
    Error(*s, "Marquee ads: invalid game id \"" + gameId + "\"");
    return;
  }
  s->initialized = true;
  s->gameId = gameId;
  s->testMode = testMode;
  Log::Info("Marquee ads: initialised with game id " + gameId + (testMode ? " in test mode" : ""));
}

bool MarqueeAds::IsInitialized() {
  MarqueeState* s = MarqueeState::Get();
  return s && s->initialized;
}

std::string MarqueeAds::GameId() {
  MarqueeState* s = MarqueeState::Get();
  return s ? s->gameId : "";
}

bool MarqueeAds::TestMode() {
  MarqueeState* s = MarqueeState::Get();
  return s && s->testMode;
}

void MarqueeAds::AddListener(IMarqueeListener* listener) {
  MarqueeState* s = MarqueeState::Get();
  // Skipping listeners already in the list keeps each one from getting an event twice.
  if (s && listener && !s->Listening(listener)) s->listeners.push_back(listener);
}

void MarqueeAds::RemoveListener(IMarqueeListener* listener) {
  // Without a current engine or an existing state there is nothing to remove from, so a late call
  // does nothing.
  MarqueeState* s = Engine::HasCurrent() ? Engine::Current().FindService<MarqueeState>() : nullptr;
  if (s) std::erase(s->listeners, listener);
}

void MarqueeAds::Load(const std::string& placementId) {
  MarqueeState* s = MarqueeState::Get();
  if (!s) return;
  std::string refusal;
  if (!s->initialized) refusal = "Marquee ads: not initialised; cannot load placement " + placementId;
  else if (!KnownPlacement(placementId)) refusal = "Marquee ads: placement " + placementId + " does not exist";
  if (!refusal.empty()) {
    Error(*s, refusal);
    return;
  }
  MarqueeState::Placement& p = s->placements[placementId];
  // Numbers the request so that only the newest load of a placement counts. If two quick calls get
  // 4 and 5, the answer to 4 finds 5 and returns without telling anyone, be it a fill or a
  // failure. The ready flag is not cleared here, so a placement that was ready can still be shown
  // while it reloads.
  const unsigned generation = ++p.generation;
  AdCallbackQueue::PostLoadAnswer(
      s->alive, "",
      [s, placementId, generation] {
        MarqueeState::Placement& now = s->placements[placementId];
        if (now.generation != generation) return;
        now.ready = true;
        // Iterates over a copy because a callback may add or remove listeners. The Listening test
        // then skips one that an earlier callback removed and perhaps destroyed; one added
        // meanwhile waits for the next event.
        const std::vector<IMarqueeListener*> snapshot = s->listeners;
        for (IMarqueeListener* l : snapshot)
          if (s->Listening(l)) l->OnMarqueeReady(placementId);
      },
      [s, placementId, generation](const std::string& why) {
        // A failed load leaves the ready flag as it was.
        if (s->placements[placementId].generation != generation) return;
        const std::string message = "Marquee ads: " + why + " for placement " + placementId;
        const std::vector<IMarqueeListener*> snapshot = s->listeners;
        for (IMarqueeListener* l : snapshot)
          if (s->Listening(l)) l->OnMarqueeError(message);
      });
}

bool MarqueeAds::IsReady(const std::string& placementId) {
  MarqueeState* s = MarqueeState::Get();
  if (!s || !s->initialized) return false;
  // Uses find because operator[] would create an entry for whatever id is asked about.
  auto it = s->placements.find(placementId);
  return it != s->placements.end() && it->second.ready;
}

void MarqueeAds::Show() { Show(kVideoPlacement); }

void MarqueeAds::Show(const std::string& placementId) {
  MarqueeState* s = MarqueeState::Get();
  if (!s) return;
  const bool video = placementId == kVideoPlacement || placementId == kRewardedPlacement;
  // The banner placement can be loaded but is refused here. The reason names the wrong kind first,
  // then a running video, then missing readiness. A refusal sends a finish as well as an error, so
  // code waiting for the finish is not left hanging.
  if (!video || !IsReady(placementId) || s->video) {
    const std::string why = !video        ? "placement " + placementId + " is not a video placement"
                            : s->video    ? "another video is showing"
                                          : "placement " + placementId + " is not ready";
    Error(*s, "Marquee ads: cannot show: " + why);
    s->Notify([placementId](IMarqueeListener& l) { l.OnMarqueeFinish(placementId, MarqueeShowResult::Failed); });
    return;
  }
  // Each show uses up the readiness, so the next one needs another load answer.
  s->placements[placementId].ready = false;
  std::string caption = placementId == kRewardedPlacement ? "Marquee rewarded video" : "Marquee video";
  if (s->testMode) caption += " · Test ad";
  AdVideoOverlay* overlay = AdVideoOverlay::Create("MarqueeVideo", caption, kVideoSeconds);
  std::weak_ptr<int> alive = s->alive;
  overlay->onClosed = [s, alive, placementId](bool completed) {
    // The overlay may close after the state is gone, so the token is tested before the raw pointer
    // is used.
    if (alive.expired()) return;
    // Cleared before listeners are told, so a Show made from OnMarqueeFinish is not refused
    // because of the video that just ended.
    s->video.Reset();
    const MarqueeShowResult result = completed ? MarqueeShowResult::Finished : MarqueeShowResult::Skipped;
    s->Notify([placementId, result](IMarqueeListener& l) { l.OnMarqueeFinish(placementId, result); });
  };
  s->video = overlay;
  s->Notify([placementId](IMarqueeListener& l) { l.OnMarqueeStart(placementId); });
}

AdVideoOverlay* MarqueeAds::ShowingVideo() {
  MarqueeState* s = MarqueeState::Get();
  return s ? s->video.Get() : nullptr;
}

}  // namespace fw
