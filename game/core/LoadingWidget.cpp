/*
 * Switches the loading panel and the cross-promotion icons together: Show and Hide each set the
 * panel first, then pass the matching state to the icon controller, looked up afresh on each call.
 */
#include "game/core/LoadingWidget.h"

#include "game/sdk/CrossPromoClientController.h"
#include "game/sdk/ScreeName.h"

#include "engine/core/ComponentRegistry.h"

FW_COMPONENT(LoadingWidget);

fw::Ref<LoadingWidget> LoadingWidget::Instance;

void LoadingWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &LoadingWidget::Show);
  m.Add("Hide", &LoadingWidget::Hide);
}

void LoadingWidget::Awake() {
  if (!Instance) Instance = this;
}

void LoadingWidget::Show() {
  if (loadingPanel) loadingPanel->SetActive(true);
  SetCrossPromotionIcons(true);
}

void LoadingWidget::Hide() {
  // The check guards this step alone; the icons are hidden even when no panel is assigned.
  if (loadingPanel) loadingPanel->SetActive(false);
  SetCrossPromotionIcons(false);
}

void LoadingWidget::SetCrossPromotionIcons(bool visible) {
  CrossPromoClientController* icons = CrossPromoClientController::Instance.Get();
  if (!icons) return;
  if (visible) {
    icons->ShowIcons(ScreeName::Loading);
  } else {
    icons->HideIcons();
  }
}
