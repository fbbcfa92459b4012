#pragma once
// LumoRewardedMediation: the rewarded video format of the ads configuration: its placements in
// configuration order, each with its networks in priority order. A plain record.
#include <vector>

#include "game/sdk/PlaceHolder.h"

struct LumoRewardedMediation {
  std::vector<PlaceHolder> _placeHolder;

  bool operator==(const LumoRewardedMediation&) const = default;

  template <class A>
  void Visit(A& a) {
    a("_placeHolder", _placeHolder);
  }
};
