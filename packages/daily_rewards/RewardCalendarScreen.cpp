/*
 * Draws the calendar of RewardCalendar::Instance into a row of day cells, a claim button and a
 * status line. Refresh is the only place that draws: it reads the calendar afresh, so this class
 * holds no claim state of its own. Enabling the screen subscribes it to the calendar's events and
 * the button and draws once. A click goes to Claim, whose OnRewardClaimed event leads back to
 * Refresh.
 */
#include "packages/daily_rewards/RewardCalendarScreen.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "packages/daily_rewards/RewardCalendar.h"

namespace fw {

FW_COMPONENT(RewardCalendarScreen);

namespace {
// Fills in the first "{0}" only; a pattern without one is returned as it stands.
std::string WithDay(std::string pattern, int day) {
  const auto at = pattern.find("{0}");
  if (at != std::string::npos) pattern.replace(at, 3, std::to_string(day));
  return pattern;
}
}  // namespace

void RewardCalendarScreen::OnEnable() {
  // Drops an earlier registration first, so that enabling twice does not leave two listeners for
  // one event.
  RewardCalendar::OnRewardAvailable.Remove(this);
  RewardCalendar::OnRewardClaimed.Remove(this);
  RewardCalendar::OnRewardAvailable.Add(this, [this] { Refresh(); });
  RewardCalendar::OnRewardClaimed.Add(this, [this] { Refresh(); });
  if (claimButton) {
    claimButton->onClick.RemoveListener(this);
    claimButton->onClick.AddListener(this, [this] { ClaimButtonClicked(); });
  }
  Refresh();
}

void RewardCalendarScreen::OnDisable() {
  RewardCalendar::OnRewardAvailable.Remove(this);
  RewardCalendar::OnRewardClaimed.Remove(this);
  if (claimButton) claimButton->onClick.RemoveListener(this);
}

void RewardCalendarScreen::Refresh() {
  RewardCalendar* calendar = RewardCalendar::Instance.Get();
  if (!calendar) return;
  // Read once, so cells, button and texts agree on the same look at the clock.
  const ClaimSchedule::Status status = calendar->Status();
  for (size_t i = 0; i < cells.size(); ++i) {
    RewardDayCell* cell = cells[i].Get();
    if (!cell) continue;
    const int day = static_cast<int>(i) + 1;
    const CalendarReward* reward = calendar->GetReward(day);
    // With 7 days and 10 cells, cell index 7 asks for day 8, gets null and is hidden.
    cell->gameObject()->SetActive(reward != nullptr);
    if (reward) cell->Show(day, *reward, ClaimSchedule::StateOfDay(status, day));
  }
  // A calendar without days has nothing for Claim to hand out, whatever the schedule says, so the
  // button stays off.
  const bool available = status.available && calendar->DayCount() > 0;
  if (claimButton) claimButton->interactable = available;
  if (claimButtonText) claimButtonText->set_text(available ? claimLabel : claimedLabel);
  if (statusText) statusText->set_text(WithDay(available ? availableText : waitingText, status.nextDay));
}

void RewardCalendarScreen::ClaimButtonClicked() {
  if (RewardCalendar::Instance) RewardCalendar::Instance->Claim();
  // Claim raises no event when it returns 0, so the screen is redrawn here as well.
  Refresh();
}

void RewardCalendarScreen::Visit(Archive& a) {
  a("cells", cells);
  a("claimButton", claimButton);
  a("claimButtonText", claimButtonText);
  a("statusText", statusText);
  a("claimLabel", claimLabel);
  a("claimedLabel", claimedLabel);
  a("availableText", availableText);
  a("waitingText", waitingText);
}

}  // namespace fw
