#pragma once
// LumoInterstitialMediation: the interstitial format of the ads configuration: its placements in
// configuration order, each with its networks in priority order. A plain record.
#include <vector>

#include "game/sdk/PlaceHolder.h"

struct LumoInterstitialMediation {
  std::vector<PlaceHolder> _placeHolder;

  bool operator==(const LumoInterstitialMediation&) const = default;

  template <class A>
  void Visit(A& a) {
    a("_placeHolder", _placeHolder);
  }
};
