#pragma once
// RewardCalendarScreen: the calendar's own screen — one RewardDayCell per day, a claim
// button that is interactable exactly while a reward can be claimed, and a status
// line. It shows RewardCalendar::Instance (nothing is shown without one).
//
// While enabled it listens to the calendar's notifications and to its button, and
// shows itself afresh on each of them; cell i shows day i + 1 (cells beyond the
// calendar's days are hidden, days beyond the cells are not shown).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/daily_rewards/RewardDayCell.h"

namespace fw {

class RewardCalendarScreen : public Behaviour {
 public:
  std::vector<Ref<RewardDayCell>> cells;
  Ref<ui::Button> claimButton;
  Ref<ui::Text> claimButtonText;
  Ref<ui::Text> statusText;
  std::string claimLabel = "CLAIM";
  std::string claimedLabel = "CLAIMED";
  // Status texts; "{0}" is replaced by the day number.
  std::string availableText = "Day {0} reward is ready";
  std::string waitingText = "Come back tomorrow for day {0}";

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

  // Shows the calendar's days and state now.
  void Refresh();
  // The claim button's action: claims today's reward (if any) and shows the result.
  void ClaimButtonClicked();
};

}  // namespace fw
