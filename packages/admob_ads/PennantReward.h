#pragma once
// PennantReward: what a completed Pennant rewarded ad grants.
#include <string>

namespace fw {

struct PennantReward {
  std::string Type = "coins";
  double Amount = 1.0;
};

}  // namespace fw
