#pragma once
// IntegrationDailyRewards: turns a claimed day of the reward calendar
// (fw::RewardCalendar::OnPrizeClaimed, listened to while enabled) into the game's
// prize. A reward of amount 1 is a weapon: "IsLocked" + unit = "1" (the weapon whose
// Id is the unit becomes owned). Any other amount is coins: "Coins" + amount and the
// top bar's balance is refreshed. The settings store is then written to disk at once.
// The unit and amount go to the log; a day the calendar does not have is reported as
// a warning and pays nothing.
#include "engine/core/Component.h"

class IntegrationDailyRewards : public fw::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  static void RegisterMethods(fw::MethodTable& m);

  void OnClaimPrizeDailyRewards(int day);
};
