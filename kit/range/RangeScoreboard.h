#pragma once
// RangeScoreboard: the kit test range's hit counter. Sums the hits of every
// RangeTarget in the scene (found at Start) and shows "Hits: N" in the Text on its
// object whenever the sum changes.
#include <vector>

#include "engine/core/Component.h"

namespace fw {

class RangeTarget;

class RangeScoreboard : public Behaviour {
 public:
  int total() const { return total_; }

  void Start() override;
  void Update() override;

 private:
  std::vector<RangeTarget*> targets_;
  int total_ = -1;
};

}  // namespace fw
