#pragma once
// RewardCalendar: a daily-reward calendar — one reward per day, claimed once per local
// calendar day, in a round of DayCount() days (rules: ClaimSchedule.h). Its claim state
// lives in the settings store under keys of its own (keyPrefix + "LastClaimTime",
// "LastClaimLocalDay", "LastRewardDay"); the clock is CalendarClock (replaceable).
//
//   fw::RewardCalendar::OnPrizeClaimed.Add(this, [this](int day) { ... });
//   if (fw::RewardCalendar::Instance) fw::RewardCalendar::Instance->Claim();
//
// Notifications (static, main thread):
//   OnPrizeClaimed(day)   after a claim has been stored; look the reward up with
//                         GetReward(day)
//   OnRewardClaimed()     right after OnPrizeClaimed
//   OnRewardAvailable()   when the calendar first runs (Start) with a reward to claim,
//                         and whenever a reward becomes claimable later (the clock is
//                         checked every `checkInterval` seconds of unscaled time)
// Listeners added in OnEnable of the same scene are in place for the first one.
//
// Scene data: `rewards` is either a list of records or the asset path of a JSON file
// holding that list ("data/calendar/DailyRewards.json"); a broken file stops the
// scene load with the file, the JSON path and what was expected. Stored state that
// cannot be read is reported once as a warning and counts as never claimed; it is
// left as it is until the next claim overwrites it.
//
// `Instance` is the first calendar created while none is alive.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "packages/daily_rewards/CalendarReward.h"
#include "packages/daily_rewards/ClaimSchedule.h"

namespace fw {

class RewardCalendar : public Behaviour {
 public:
  static Ref<RewardCalendar> Instance;
  static Event<int> OnPrizeClaimed;
  static Event<> OnRewardAvailable;
  static Event<> OnRewardClaimed;

  // One reward per day, day 1 first.
  std::vector<CalendarReward> rewards;
  // Prefix of the settings-store keys of the claim state.
  std::string keyPrefix = "RewardCalendar.";
  // Unscaled seconds between two looks at the clock.
  float checkInterval = 1.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

  int DayCount() const { return static_cast<int>(rewards.size()); }
  // The reward of day `day` (1..DayCount()); null outside.
  const CalendarReward* GetReward(int day) const;
  // Evaluated now from the stored state and the clock (a few hash lookups).
  ClaimSchedule::Status Status() const;
  bool IsRewardAvailable() const { return Status().available; }
  // Claims today's reward: stores the new state, then raises OnPrizeClaimed and
  // OnRewardClaimed. Returns the day claimed, or 0 (nothing raised) when no reward
  // can be claimed now or the calendar has no days.
  int Claim();

  // The stored claim state (see above for unreadable values).
  ClaimSchedule::State LoadState() const;

 private:
  void SaveState(const ClaimSchedule::State& state) const;
  // Raises OnRewardAvailable when a reward has become claimable since the last look.
  void Check();
  // The three stored keys, made from keyPrefix once (and again when it changes): the
  // calendar reads them on every check.
  struct Keys {
    std::string prefix, lastClaimTime, lastRewardDay, lastClaimLocalDay;
  };
  const Keys& StoredKeys() const;

  float sinceCheck_ = 0.0f;
  bool wasAvailable_ = false;
  mutable bool warned_ = false;
  mutable Keys keys_;
  mutable bool keysMade_ = false;
};

}  // namespace fw
