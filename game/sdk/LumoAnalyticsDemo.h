#pragma once
// LumoAnalyticsDemo: the SDK test screen for analytics. Each button in `buttons` sends
// an analytics event named after the button's object name when clicked (wired in
// Start); FlurryEventsBtnClick does the same for any object. Skipped when there is no
// analytics manager.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fw::ui {
class Button;
}

class LumoAnalyticsDemo : public fw::Behaviour {
 public:
  std::vector<fw::Ref<fw::ui::Button>> buttons;  // scene data

  void Start() override;
  void Visit(fw::Archive& a) override;

  void FlurryEventsBtnClick(fw::GameObject* button);
};
