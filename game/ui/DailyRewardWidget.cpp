/*
 * Opens and closes the screen around the reward calendar and wires its buttons while the component
 * is enabled. Listeners are registered with this object as their owner, which is the key
 * OnDisable() uses to take them off again.
 */
#include "game/ui/DailyRewardWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/TopBarWidget.h"
#include "packages/daily_rewards/RewardCalendarScreen.h"

FW_COMPONENT(DailyRewardWidget);

fw::Ref<DailyRewardWidget> DailyRewardWidget::Instance;

namespace {
fw::ui::Button* ClaimButtonOf(const fw::GameObject* root) {
  // Gives null when the root, the calendar screen or its claim button is absent; both callers then
  // skip the click sound.
  auto* screen = root ? root->GetComponentInChildren<fw::RewardCalendarScreen>(true) : nullptr;
  return screen ? screen->claimButton.Get() : nullptr;
}
}  // namespace

void DailyRewardWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &DailyRewardWidget::Show);
  m.Add("Hide", &DailyRewardWidget::Hide);
  m.Add("BackButtonClicked", &DailyRewardWidget::BackButtonClicked);
}

void DailyRewardWidget::Visit(fw::Archive& a) {
  a("dailyRewardWidget", dailyRewardWidget);
  a("backButton", backButton);
}

void DailyRewardWidget::Awake() {
  if (!Instance) Instance = this;
}

void DailyRewardWidget::OnEnable() {
  if (backButton) {
    backButton->onClick.ReplaceListeners(this, [this] { BackButtonClicked(); });
  }
  if (fw::ui::Button* claim = ClaimButtonOf(gameObject())) {
    // Removing this object's earlier listener first keeps it to one sound per press if OnEnable()
    // runs again.
    claim->onClick.RemoveListener(this);
    claim->onClick.AddListener(this, [] {
      if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
    });
  }
}

void DailyRewardWidget::OnDisable() {
  if (backButton) backButton->onClick.RemoveListener(this);
  if (fw::ui::Button* claim = ClaimButtonOf(gameObject())) claim->onClick.RemoveListener(this);
}

void DailyRewardWidget::Show() {
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  if (dailyRewardWidget) dailyRewardWidget->SetActive(true);
}

void DailyRewardWidget::Hide() {
  // Switches off only the root; the top bar that Show() brought up is left as it is.
  if (dailyRewardWidget) dailyRewardWidget->SetActive(false);
}

void DailyRewardWidget::BackButtonClicked() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::BackBtn);
  Hide();
}
