#pragma once
// ScreeName: the screens the cross-promotion icons can be shown on; each value is the
// index of its CrossPromoModel in CrossPromoClientController::_crossPromoModel.
enum class ScreeName : int {
  MainMenu = 0,
  Loading = 1,
  GamePlay = 2,
  ItemSelection = 3,
};
