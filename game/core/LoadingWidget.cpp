#include "game/core/LoadingWidget.h"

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
  if (loadingPanel) loadingPanel->SetActive(false);
  SetCrossPromotionIcons(false);
}

void LoadingWidget::SetCrossPromotionIcons(bool /*visible*/) {}
