#pragma once
// RewardDayCell: one day of the calendar screen — its day label, the reward's amount,
// unit and picture, a marker on the day that can be claimed now and a tick on the
// days already claimed in the running round. Filled by RewardCalendarScreen; every
// reference is optional scene data.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/daily_rewards/CalendarReward.h"
#include "packages/daily_rewards/ClaimSchedule.h"

namespace fw {

class RewardDayCell : public Behaviour {
 public:
  // The picture shown for rewards of one unit.
  struct UnitIcon {
    std::string unit;
    std::string sprite;
    template <class A>
    void Visit(A& a) {
      a("unit", unit);
      a("sprite", sprite);
    }
  };

  Ref<ui::Text> dayText;
  Ref<ui::Text> amountText;
  Ref<ui::Text> unitText;
  Ref<ui::Image> icon;
  Ref<GameObject> claimableMarker;
  Ref<GameObject> claimedMarker;
  // dayText reads dayLabel + the day number ("DAY 3").
  std::string dayLabel = "DAY ";
  // Pictures by unit; units not listed get defaultSprite.
  std::vector<UnitIcon> unitIcons;
  std::string defaultSprite;

  // Shows day `day` with its reward in state `state`.
  void Show(int day, const CalendarReward& reward, ClaimSchedule::DayState state);
  // The picture used for `unit`.
  const std::string& SpriteFor(const std::string& unit) const;

  void Visit(Archive& a) override;
};

}  // namespace fw
