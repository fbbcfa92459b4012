#pragma once
// CrossPromoBanner: a banner button that rotates through the promoted apps' banner
// pictures; a click opens the shown app's store page.
//
// Awake: becomes Instance and keeps its scene object across scene loads, or destroys
// its scene object when an instance exists. Start: OnClick on the button, the panel
// scaled to 0 and deactivated, the button's picture off, and listens to
// CrossPromotionServerController::_onCrossPromoBannerLoaded (until destroyed).
// A received list starts the rotation (the previous one stops): every kRotateSeconds
// of real time the next app's picture is shown and its store page and package kept.
// The panel stays invisible (scale 0) until ShowCrossPromoBanner. The component must
// sit on an active object above the panel, which it switches on and off.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/sdk/AppDetails.h"

namespace fw::ui {
class Button;
}

class CrossPromoBanner : public fw::Behaviour {
 public:
  static constexpr float kRotateSeconds = 5.0f;

  static fw::Ref<CrossPromoBanner> Instance;

  int currentIndex = 0;
  std::string currentURL;
  std::string currentPackage;
  // Scene data: the button (with an image on its object) and the panel it sits in.
  fw::Ref<fw::ui::Button> _crossPromoBtn;
  fw::Ref<fw::GameObject> _CrossPromoPannel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Scale the panel to 1 / 0.
  void ShowCrossPromoBanner();
  void HideCrossPromoBanner();
  // Analytics "cp_banner_clk_" + currentPackage, then opens currentURL.
  void OnClick();

  void CrossPromotionServerController__onCrossPromoBannerLoaded(const std::vector<AppDetails>& apps);
  // The list being rotated through.
  const std::vector<AppDetails>& Apps() const { return apps_; }

 private:
  fw::Routine Rotate();
  std::vector<AppDetails> apps_;
  fw::RoutineId rotation_ = 0;
  AppDetails::ShownTexture texture_;
};
