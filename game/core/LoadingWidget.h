#pragma once
// LoadingWidget: the full-screen loading panel of the menu and mission scenes, shown
// before every scene change and hidden by whoever takes over after it.
//
//   if (LoadingWidget::Instance) LoadingWidget::Instance->Show();
//
// Each scene that has one publishes it in `Instance` when created (Awake) if no live
// instance exists; the reference tests false once the scene is unloaded.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LoadingWidget : public fw::Behaviour {
 public:
  static fw::Ref<LoadingWidget> Instance;

  // The panel object that Show and Hide switch on and off (scene data).
  fw::Ref<fw::GameObject> loadingPanel;

  void Awake() override;
  void Visit(fw::Archive& a) override { a("loadingPanel", loadingPanel); }
  static void RegisterMethods(fw::MethodTable& m);

  // Activates the panel. Without a panel only the cross-promotion step runs.
  void Show();
  // Deactivates the panel.
  void Hide();

 private:
  // Seam for the cross-promotion icon controller of the services layer: Show asks it
  // to show its icons for its loading screen, Hide to hide them. Does nothing while
  // the game has no such controller.
  void SetCrossPromotionIcons(bool visible);
};
