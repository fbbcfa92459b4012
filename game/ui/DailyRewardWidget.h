#pragma once
// DailyRewardWidget: the frame around the daily-reward calendar's own screen
// (fw::RewardCalendarScreen, inside the root). The home screen opens it with its
// button, and once by itself on the first start ("ShowDailyBonus").
//
// Lifecycle
//   Awake      `Instance` if none is alive.
//   OnEnable   replaces the click handlers of backButton with BackButtonClicked, and
//              adds the click sound to the calendar's claim button.
//   OnDisable  removes them.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class DailyRewardWidget : public fw::Behaviour {
 public:
  static fw::Ref<DailyRewardWidget> Instance;

  // Scene data.
  fw::Ref<fw::GameObject> dailyRewardWidget;  // the screen's root
  fw::Ref<fw::ui::Button> backButton;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Shows the top bar and the screen.
  void Show();
  void Hide();
  // BackBtn, Hide().
  void BackButtonClicked();
};
