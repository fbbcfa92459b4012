/*
 * Polls the claim rules and keeps the last claim in Prefs. Start and Update lead to Check, which
 * raises OnRewardAvailable only when a reward goes from unavailable to available. Claim loads the
 * state, asks ClaimSchedule, saves the result and then raises its events. The state is read from
 * Prefs each time rather than cached, so calendars with the same keyPrefix share their claims.
 */
#include "packages/daily_rewards/RewardCalendar.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace fw {

FW_COMPONENT(RewardCalendar);

Ref<RewardCalendar> RewardCalendar::Instance;
Event<int> RewardCalendar::OnPrizeClaimed;
Event<> RewardCalendar::OnRewardAvailable;
Event<> RewardCalendar::OnRewardClaimed;

void RewardCalendar::Visit(Archive& a) {
  // "rewards" may be the path of a JSON file or the list itself; saving writes the list inline in
  // both cases.
  const bool fromFile = a.loading() && a.node().is_object() && a.node().contains("rewards") &&
                        a.node()["rewards"].is_string();
  if (fromFile) {
    std::string path;
    a("rewards", path);
    Json file = Assets::ReadJson(path);  // DataError naming the file when missing or broken
    Archive fileArchive(Archive::Mode::Load, file, a.resolver(), path, "");
    ArchiveValue<std::vector<CalendarReward>>::Load(fileArchive, file, rewards);
  } else {
    a("rewards", rewards);
  }
  a("keyPrefix", keyPrefix);
  a("checkInterval", checkInterval);
}

void RewardCalendar::Awake() {
  if (!Instance) Instance = this;
}

void RewardCalendar::Start() {
  // Cleared so that a reward already waiting at start is announced by the first Check.
  wasAvailable_ = false;
  sinceCheck_ = 0.0f;
  Check();
}

void RewardCalendar::Update() {
  // Unscaled time keeps the checks going while the time scale is 0.
  sinceCheck_ += Time::unscaledDeltaTime();
  if (sinceCheck_ < checkInterval) return;
  sinceCheck_ = 0.0f;
  Check();
}

void RewardCalendar::Check() {
  const bool available = !rewards.empty() && IsRewardAvailable();
  const bool raise = available && !wasAvailable_;
  // Stored before the event is raised: a handler that calls Claim clears the flag, and that must
  // not be overwritten afterwards.
  wasAvailable_ = available;
  if (raise) OnRewardAvailable.Invoke();
}

const CalendarReward* RewardCalendar::GetReward(int day) const {
  if (day < 1 || day > DayCount()) return nullptr;
  return &rewards[static_cast<size_t>(day - 1)];
}

ClaimSchedule::Status RewardCalendar::Status() const {
  return ClaimSchedule::Evaluate(LoadState(), CalendarClock::Now(), std::max(DayCount(), 1));
}

int RewardCalendar::Claim() {
  if (rewards.empty()) {
    Log::Warning("Reward calendar " + gameObject()->name() + " has no days; nothing to claim");
    return 0;
  }
  // One moment serves both the check and the new state, so midnight passing in between cannot make
  // them disagree.
  const CalendarClock::Moment now = CalendarClock::Now();
  const ClaimSchedule::State state = LoadState();
  if (!ClaimSchedule::Evaluate(state, now, DayCount()).available) return 0;
  const ClaimSchedule::State after = ClaimSchedule::AfterClaim(state, now, DayCount());
  // Saved before the events, so a handler that reads Status sees this claim.
  SaveState(after);
  wasAvailable_ = false;
  OnPrizeClaimed.Invoke(after.lastDay);
  OnRewardClaimed.Invoke();
  return after.lastDay;
}

const RewardCalendar::Keys& RewardCalendar::StoredKeys() const {
  // `keysMade_` covers an empty prefix, which would otherwise match the unfilled `keys_` and leave
  // the key names blank.
  if (!keysMade_ || keys_.prefix != keyPrefix) {
    keys_.prefix = keyPrefix;
    keys_.lastClaimTime = keyPrefix + "LastClaimTime";
    keys_.lastRewardDay = keyPrefix + "LastRewardDay";
    keys_.lastClaimLocalDay = keyPrefix + "LastClaimLocalDay";
    keysMade_ = true;
  }
  return keys_;
}

ClaimSchedule::State RewardCalendar::LoadState() const {
  ClaimSchedule::State state;
  const Keys& keys = StoredKeys();
  const std::string& timeKey = keys.lastClaimTime;
  if (!Prefs::HasKey(timeKey)) return state;
  const std::string text = Prefs::GetString(timeKey, "");
  std::int64_t time = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), time);
  const int day = Prefs::GetInt(keys.lastRewardDay, 0);
  std::string problem;
  // The whole text must be consumed: "12x" parses as 12 but stops early and is refused, as is a
  // number too large for 64 bits.
  if (err != std::errc() || end != text.data() + text.size() || text.empty()) {
    problem = "the stored claim time \"" + text + "\" (" + timeKey + ") is not a whole number of seconds";
  } else if (day < 1 || day > std::max(DayCount(), 1)) {
    problem = "the stored day " + std::to_string(day) + " (" + keyPrefix + "LastRewardDay) is not between 1 and " +
              std::to_string(std::max(DayCount(), 1));
  }
  if (!problem.empty()) {
    // Checks repeat, so the warning is given once until SaveState writes good values.
    if (!warned_) Log::Warning("Reward calendar: " + problem + "; counted as never claimed");
    warned_ = true;
    return state;
  }
  state.claimed = true;
  state.lastClaimTime = time;
  state.lastDay = day;
  const std::string& dayKey = keys.lastClaimLocalDay;
  // Without a stored day, it is derived using the present offset: time 82800 with offset 7200
  // gives local second 90000, day 1.
  state.lastClaimLocalDay = Prefs::HasKey(dayKey)
                                ? Prefs::GetInt(dayKey, 0)
                                : CalendarClock::LocalDay({time, CalendarClock::Now().utcOffsetSeconds});
  return state;
}

void RewardCalendar::SaveState(const ClaimSchedule::State& state) const {
  const Keys& keys = StoredKeys();
  // Kept as text so that the full 64-bit value survives.
  Prefs::SetString(keys.lastClaimTime, std::to_string(state.lastClaimTime));
  Prefs::SetInt(keys.lastClaimLocalDay, static_cast<int>(state.lastClaimLocalDay));
  Prefs::SetInt(keys.lastRewardDay, state.lastDay);
  warned_ = false;
}

}  // namespace fw
