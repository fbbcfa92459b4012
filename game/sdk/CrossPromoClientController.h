#pragma once
// CrossPromoClientController: a small icon button that rotates through the promoted
// apps' icons, placed per screen by its models; a click opens the shown app's store
// page. A hide button (shown on the screens whose model asks for it) hides the icon
// until ShowIconsAfterHiddenInterval.
//
//   if (CrossPromoClientController::Instance) CrossPromoClientController::Instance->ShowIcons(ScreeName::Loading);
//
// Awake: becomes Instance and keeps its scene object across scene loads, or destroys
// its scene object when an instance exists; clears HideFlag. Start: OnClick on the
// button, HideBtnClick on the hide button's Button (when it has one), the panel scaled
// to 0 and deactivated, the button's picture and the badge off, and listens to
// CrossPromotionServerController::_onCrossPromoIconLoaded (until destroyed). A
// received list starts the rotation (the previous one stops): every kRotateSeconds of
// real time the pictures are switched on, the panel activated (only while HideFlag is
// false) and the next app's icon shown. The panel stays invisible (scale 0) until
// ShowIcons. The component must sit on an active object above the panel.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/sdk/AppDetails.h"
#include "game/sdk/CrossPromoModel.h"
#include "game/sdk/ScreeName.h"

namespace fw::ui {
class Button;
class Image;
}  // namespace fw::ui

class CrossPromoClientController : public fw::Behaviour {
 public:
  static constexpr float kRotateSeconds = 5.0f;

  static fw::Ref<CrossPromoClientController> Instance;

  // One model per screen, indexed by ScreeName (scene data).
  std::vector<CrossPromoModel> _crossPromoModel;
  int currentIndex = 0;
  std::string currentURL;
  std::string currentPackage;
  fw::Ref<fw::ui::Button> _crossPromoBtn;  // with an image on its object
  fw::Ref<fw::ui::Image> _Bagde;
  fw::Ref<fw::GameObject> _CrossPromoPannel;
  fw::Ref<fw::GameObject> _hideButton;
  bool HideFlag = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // For screens MainMenu … ItemSelection with a model: the hide button shown only when
  // the model says YES, the panel moved to the model's iconPosition (x, y) and sized
  // to its iconSize. Then (any screen) the panel is scaled to 1.
  void ShowIcons(ScreeName screen);
  // Scales the panel to 0.
  void HideIcons();
  // Analytics "cp_icon_clk_" + currentPackage, then opens currentURL.
  void OnClick();
  // HideFlag on; deactivates the panel and the hide button.
  void HideBtnClick();
  // HideFlag off; activates the panel and the hide button.
  void ShowIconsAfterHiddenInterval();

  void CrossPromotionServerController__onCrossPromoIconLoaded(const std::vector<AppDetails>& apps);
  const std::vector<AppDetails>& Apps() const { return apps_; }

 private:
  fw::Routine Rotate();
  std::vector<AppDetails> apps_;
  fw::RoutineId rotation_ = 0;
  AppDetails::ShownTexture texture_;
};
