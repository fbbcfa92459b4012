#pragma once
// LumoNativeRectMediation: the native rectangle (a second banner view) format of the ads configuration: switch, place,
// size and the networks that may own it (only the first entry counts). A plain record.
// A new record is disabled, at Top, of size value 0 (no size) and without networks.
#include <vector>

#include "game/sdk/AdNetworkName.h"
#include "game/sdk/BannerPosition.h"
#include "game/sdk/BannerSize.h"

struct LumoNativeRectMediation {
  bool _isEnabled = false;
  BannerPosition _position = BannerPosition::Top;
  BannerSize _size = static_cast<BannerSize>(0);
  std::vector<AdNetworkName> _adNetworkName;  // order = priority

  bool operator==(const LumoNativeRectMediation&) const = default;

  template <class A>
  void Visit(A& a) {
    a("_isEnabled", _isEnabled);
    a("_position", _position);
    a("_size", _size);
    a("_adNetworkName", _adNetworkName);
  }
};
