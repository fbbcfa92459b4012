#pragma once
// NavPatrol: walks the NavAgent of its object through `points` (world positions) in
// turn, from the first again after the last, waiting `wait` seconds of game time at
// each. For test scenes and simple guards.
//
//   {"type": "NavPatrol", "fields": {"points": [[-6, 0, -4], [6, 0, 4]], "wait": 1}}
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace fw {

class NavAgent;

class NavPatrol : public Behaviour {
 public:
  std::vector<glm::vec3> points;
  float wait = 0.0f;

  void Visit(Archive& a) override;
  void Start() override;
  void Update() override;
  // The point it walks to now (an index into points).
  int target() const { return target_; }

 private:
  Ref<NavAgent> agent_;
  int target_ = 0;
  float waited_ = 0;
};

}  // namespace fw
