/*
 * Draws one day of the calendar from the values passed to Show and keeps none of them, so the
 * caller must call Show again after each change.
 */
#include "packages/daily_rewards/RewardDayCell.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"

namespace fw {

FW_COMPONENT(RewardDayCell);

// Both markers are set on every call, so a reused cell loses its old mark; a state that is neither
// Claimable nor Claimed turns both off.
void RewardDayCell::Show(int day, const CalendarReward& reward, ClaimSchedule::DayState state) {
  if (dayText) dayText->set_text(dayLabel + std::to_string(day));
  if (amountText) amountText->set_text(std::to_string(reward.reward));
  if (unitText) unitText->set_text(reward.unit);
  if (icon) icon->sprite = SpriteFor(reward.unit);
  if (claimableMarker) claimableMarker->SetActive(state == ClaimSchedule::DayState::Claimable);
  if (claimedMarker) claimedMarker->SetActive(state == ClaimSchedule::DayState::Claimed);
}

// Matches the unit exactly, and the first entry wins when a unit is listed twice. The reference
// points into this cell's own fields, so it must not outlive a change to them.
const std::string& RewardDayCell::SpriteFor(const std::string& unit) const {
  for (const UnitIcon& i : unitIcons)
    if (i.unit == unit) return i.sprite;
  return defaultSprite;
}

void RewardDayCell::Visit(Archive& a) {
  a("dayText", dayText);
  a("amountText", amountText);
  a("unitText", unitText);
  a("icon", icon);
  a("claimableMarker", claimableMarker);
  a("claimedMarker", claimedMarker);
  a("dayLabel", dayLabel);
  a("unitIcons", unitIcons);
  a("defaultSprite", defaultSprite);
}

}  // namespace fw
