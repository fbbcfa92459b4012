/*
 * Wires a list of buttons once, in Start, so that a click logs the button's object name; nothing
 * here removes the listeners on disable.
 */
#include "game/sdk/LumoAnalyticsDemo.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/sdk/LumoAnalyticsManager.h"

FW_COMPONENT(LumoAnalyticsDemo);

void LumoAnalyticsDemo::Visit(fw::Archive& a) { a("buttons", buttons); }

void LumoAnalyticsDemo::Start() {
  for (const fw::Ref<fw::ui::Button>& button : buttons) {
    if (!button) continue;
    // Held as a Ref and tested at click time, since the lambda outlives this loop.
    fw::Ref<fw::GameObject> object(button->gameObject());
    button->onClick.AddListener(this, [this, object] {
      if (object) FlurryEventsBtnClick(object.Get());
    });
  }
}

void LumoAnalyticsDemo::FlurryEventsBtnClick(fw::GameObject* button) {
  if (!button) return;
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance()) analytics->LogEvent(button->name());
}
