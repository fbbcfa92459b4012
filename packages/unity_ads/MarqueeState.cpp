/*
 * Finds the state of the current engine and delivers events to its listeners through
 * AdCallbackQueue.
 */
#include "packages/unity_ads/MarqueeState.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "packages/admob_ads/AdCallbackQueue.h"

namespace fw {

MarqueeState* MarqueeState::Get() { return Engine::HasCurrent() ? &Engine::Current().Service<MarqueeState>() : nullptr; }

bool MarqueeState::Listening(IMarqueeListener* listener) const {
  return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
}

void MarqueeState::Notify(std::function<void(IMarqueeListener&)> call) {
  AdCallbackQueue::Post(alive, [this, call = std::move(call)] {
    // Iterating a copy lets a listener add or remove listeners inside its callback; Listening then
    // skips those removed.
    const std::vector<IMarqueeListener*> snapshot = listeners;
    for (IMarqueeListener* l : snapshot)
      if (Listening(l)) call(*l);
  });
}

}  // namespace fw
