/*
 * Pays out a claimed day of the reward calendar. The claim event carries only the day number, so
 * the handler looks the reward up in the calendar, lets its amount choose between a weapon and
 * coins, and saves the preferences once for either kind.
 */
#include "game/ui/IntegrationDailyRewards.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/TopBarWidget.h"
#include "game/ui/Weapon.h"
#include "packages/daily_rewards/RewardCalendar.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(IntegrationDailyRewards);

void IntegrationDailyRewards::RegisterMethods(fw::MethodTable& m) {
  m.Add("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::OnEnable() {
  // Removing first keeps a single subscription if enabling happens twice in a row; a second one
  // would pay the same claim again.
  fw::RewardCalendar::OnPrizeClaimed.Remove(this);
  fw::RewardCalendar::OnPrizeClaimed.Add(this, [this](int day) { OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::OnDisable() { fw::RewardCalendar::OnPrizeClaimed.Remove(this); }

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  const fw::RewardCalendar* calendar = fw::RewardCalendar::Instance.Get();
  const fw::CalendarReward* reward = calendar ? calendar->GetReward(day) : nullptr;
  if (!reward) {
    fw::Log::Warning("Daily reward: no reward for day " + std::to_string(day) + "; nothing given");
    return;
  }
  fw::Log::Info("Daily reward: " + reward->unit + " " + std::to_string(reward->reward));
  // The amount doubles as the kind of prize. With 200 coins, a reward of 50 stores 250; a reward
  // of 1 leaves the coins alone.
  if (reward->reward == 1) {
    SettingsKeys::WeaponOwned.Set(reward->unit, "1");
  } else {
    SettingsKeys::Coins.Set(SettingsKeys::Coins.Get() + reward->reward);
    if (TopBarWidget::Instance) TopBarWidget::Instance->Refresh();
  }
  fw::Prefs::Save();
}
