#pragma once
// TalentsWidget: the talents screen — a grid of talent cells, the combat level, the
// number of upgrades bought and the next upgrade's price (information only: no coins
// are taken). The upgrade button runs a lottery that hops a highlight over random
// cells and raises the level of the cell it stops on.
//
// Lifecycle
//   Awake      `Instance` if none is alive.
//   OnEnable   replaces the click handlers of BackButton (back) and UpgradeButton
//              (upgrade); Refresh().
//   OnDisable  removes them.
//
// Lottery (RandomSelection, 16 waits of `wait` seconds of game time = 8 s): show the
// highlight; ten times move it to a random cell (each cell equally likely) and wait;
// blink it three times (hide, wait, show, wait); hide it, raise the last cell picked
// (GridCellComponent::IncreaseLevel), add 1 to "UpgradedTime" and Refresh(). A second
// press while one runs starts a second lottery. A cell already at its last level stays
// there, and the upgrade still counts.
//
// Price: UpgradeCosts[u] for u = "UpgradedTime"; once u passes the list, its last
// price; "" for an empty list.
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/GridCellComponent.h"

class TalentsWidget : public fw::Behaviour {
 public:
  static fw::Ref<TalentsWidget> Instance;

  // Scene data.
  fw::Ref<fw::GameObject> talentsWidget;  // the screen's root
  std::vector<fw::Ref<GridCellComponent>> talentsList;
  fw::Ref<fw::GameObject> randomSelection;  // the lottery's highlight
  fw::Ref<fw::ui::Button> UpgradeButton;
  fw::Ref<fw::ui::Button> BackButton;
  fw::Ref<fw::ui::Text> numTimeUpgradedText;
  fw::Ref<fw::ui::Text> combatLevelText;
  fw::Ref<fw::ui::Text> upgradeCostText;
  std::vector<int> UpgradeCosts;  // price of the n-th upgrade, by upgrades already bought
  // Seconds of game time of each lottery step.
  float wait = 0.5f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Shows the top bar and the screen.
  void Show();
  void Hide();
  // "Upgraded <u> times", "COMBAT LEVEL\n<combat level>" and the price.
  void Refresh();

  // Time scale 1, ButtonClick, starts a lottery.
  void UpgradeButtonClickHandler();
  // BackBtn, Hide().
  void BackButtonClickHandler();
  fw::Routine RandomSelection();
};
