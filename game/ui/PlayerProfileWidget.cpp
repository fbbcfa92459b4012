/*
 * Shows the stored headshot and kill totals on a screen that opens and closes by toggling one root
 * object. Show turns the screen on and then runs Refresh, which reads both counters from
 * SettingsKeys; nothing here polls them, so the texts stay as they are until Refresh runs again.
 * The back button's handler is bound between OnEnable and OnDisable and leads to Hide.
 */
#include "game/ui/PlayerProfileWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/TopBarWidget.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(PlayerProfileWidget);

fw::Ref<PlayerProfileWidget> PlayerProfileWidget::Instance;

void PlayerProfileWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &PlayerProfileWidget::Show);
  m.Add("Hide", &PlayerProfileWidget::Hide);
  m.Add("Refresh", &PlayerProfileWidget::Refresh);
  m.Add("BackButtonClickHandler", &PlayerProfileWidget::BackButtonClickHandler);
}

void PlayerProfileWidget::Visit(fw::Archive& a) {
  a("playerProfileWidget", playerProfileWidget);
  a("BackButton", BackButton);
  a("headshotsStats", headshotsStats);
  a("killsStats", killsStats);
}

void PlayerProfileWidget::Awake() {
  // An instance that is already alive keeps the slot; a second one runs on unpublished.
  if (!Instance) Instance = this;
}

void PlayerProfileWidget::OnEnable() {
  if (!BackButton) return;
  // Replaces rather than adds, so enabling again does not stack a second handler.
  BackButton->onClick.ReplaceListeners(this, [this] { BackButtonClickHandler(); });
}

void PlayerProfileWidget::OnDisable() {
  if (BackButton) BackButton->onClick.RemoveListener(this);
}

void PlayerProfileWidget::Show() {
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  if (playerProfileWidget) playerProfileWidget->SetActive(true);
  Refresh();
}

void PlayerProfileWidget::Hide() {
  if (playerProfileWidget) playerProfileWidget->SetActive(false);
}

void PlayerProfileWidget::Refresh() {
  if (headshotsStats) headshotsStats->set_text(std::to_string(SettingsKeys::HeadshotKills.Get()));
  if (killsStats) killsStats->set_text(std::to_string(SettingsKeys::TotalKills.Get()));
}

void PlayerProfileWidget::BackButtonClickHandler() { Hide(); }
