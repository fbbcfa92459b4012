/*
 * Shows the upgrade count, combat level and price, and runs the upgrade lottery as a coroutine. A
 * press on the upgrade button starts RandomSelection, which spreads its steps over timed waits,
 * then raises one cell, stores the new count and calls Refresh. The numbers live in the settings
 * store and not in this object, so Refresh reads them anew each time.
 */
#include "game/ui/TalentsWidget.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/system/Random.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/TopBarWidget.h"
#include "game/ui/UiPosition.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(TalentsWidget);

fw::Ref<TalentsWidget> TalentsWidget::Instance;

void TalentsWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &TalentsWidget::Show);
  m.Add("Hide", &TalentsWidget::Hide);
  m.Add("Refresh", &TalentsWidget::Refresh);
  m.Add("UpgradeButtonClickHandler", &TalentsWidget::UpgradeButtonClickHandler);
  m.Add("BackButtonClickHandler", &TalentsWidget::BackButtonClickHandler);
}

void TalentsWidget::Visit(fw::Archive& a) {
  a("talentsWidget", talentsWidget);
  a("talentsList", talentsList);
  a("randomSelection", randomSelection);
  a("UpgradeButton", UpgradeButton);
  a("BackButton", BackButton);
  a("numTimeUpgradedText", numTimeUpgradedText);
  a("combatLevelText", combatLevelText);
  a("upgradeCostText", upgradeCostText);
  a("UpgradeCosts", UpgradeCosts);
  a("wait", wait);
}

void TalentsWidget::Awake() {
  if (!Instance) Instance = this;
}

void TalentsWidget::OnEnable() {
  if (BackButton) {
    BackButton->onClick.ReplaceListeners(this, [this] { BackButtonClickHandler(); });
  }
  if (UpgradeButton) {
    UpgradeButton->onClick.ReplaceListeners(this, [this] { UpgradeButtonClickHandler(); });
  }
  Refresh();
}

void TalentsWidget::OnDisable() {
  if (BackButton) BackButton->onClick.RemoveListener(this);
  if (UpgradeButton) UpgradeButton->onClick.RemoveListener(this);
}

void TalentsWidget::Show() {
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  if (talentsWidget) talentsWidget->SetActive(true);
}

void TalentsWidget::Hide() {
  if (talentsWidget) talentsWidget->SetActive(false);
}

void TalentsWidget::Refresh() {
  const int u = SettingsKeys::UpgradedTime.Get();
  if (numTimeUpgradedText) numTimeUpgradedText->set_text("Upgraded " + std::to_string(u) + " times");
  if (combatLevelText)
    combatLevelText->set_text("COMBAT LEVEL\n" +
                              std::to_string(SettingsKeys::CombatLevel.Get()));
  if (upgradeCostText) {
    if (UpgradeCosts.empty()) {
      upgradeCostText->set_text("");
    } else {
      // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
      // index. With prices 100, 200, 300, u = 1 gives 200 and u = 5 is cut to index 2, giving 300.
      // The empty list is handled above because size() - 1 would wrap around.
      const size_t at = std::min(static_cast<size_t>(std::max(u, 0)), UpgradeCosts.size() - 1);
      upgradeCostText->set_text(std::to_string(UpgradeCosts[at]));
    }
  }
}

void TalentsWidget::UpgradeButtonClickHandler() {
  // The lottery waits in game time, so at time scale 0 it would never get past its first wait.
  fw::Time::set_timeScale(1.0f);
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
  StartCoroutine(RandomSelection());
}

void TalentsWidget::BackButtonClickHandler() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::BackBtn);
  Hide();
}

fw::Routine TalentsWidget::RandomSelection() {
  auto showHighlight = [this](bool on) {
    if (randomSelection) randomSelection->SetActive(on);
  };
  showHighlight(true);
  int r = -1;
  for (int i = 0; i < 10; ++i) {
    const int n = static_cast<int>(talentsList.size());
    // The size is read again on each hop. With no cells r stays -1, and the hops only wait.
    r = n > 0 ? fw::Random::Range(0, n) : -1;
    if (r >= 0 && talentsList[static_cast<size_t>(r)])
      UiPosition::MoveTo(randomSelection.Get(), UiPosition::Of(talentsList[static_cast<size_t>(r)]->gameObject()));
    co_await fw::Wait(wait);
  }
  // The blinking leaves r alone, so it marks the cell picked on the tenth hop.
  for (int blink = 0; blink < 3; ++blink) {
    showHighlight(false);
    co_await fw::Wait(wait);
    showHighlight(true);
    co_await fw::Wait(wait);
  }
  showHighlight(false);
  // Must precede Refresh, since reaching a level can change the combat level shown there. An empty
  // last pick raises nothing.
  if (r >= 0 && talentsList[static_cast<size_t>(r)]) talentsList[static_cast<size_t>(r)]->IncreaseLevel();
  // The count is read after the waits, so two overlapping lotteries that began at 5 end at 7, not
  // 6.
  SettingsKeys::UpgradedTime.Set(SettingsKeys::UpgradedTime.Get() + 1);
  Refresh();
}
