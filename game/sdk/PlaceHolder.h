#pragma once
// PlaceHolder: one placement of an ad format and the networks to try for it, in
// priority order. A plain record of the ads configuration.
#include <vector>

#include "game/sdk/AdNetworkName.h"
#include "game/sdk/PlaceholderName.h"

struct PlaceHolder {
  PlaceholderName _placeholderName = PlaceholderName::NONE;
  std::vector<AdNetworkName> _adNetworkName;  // order = priority

  bool operator==(const PlaceHolder&) const = default;

  template <class A>
  void Visit(A& a) {
    a("_placeholderName", _placeholderName);
    a("_adNetworkName", _adNetworkName);
  }
};
