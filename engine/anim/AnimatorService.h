#pragma once
// AnimatorService: advances every enabled Animator once per frame, in the services'
// update (after every Update, before LateUpdate), by the frame's game time. Animators
// join when enabled and leave when disabled; steady frames allocate nothing.
#include <vector>

#include "engine/core/EngineService.h"

namespace fw {

class Animator;

class AnimatorService : public EngineService {
 public:
  int Order() const override { return ServiceOrder::kAnimation; }
  void Update() override;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  int count() const { return live_; }

 private:
  std::vector<Animator*> animators_;  // null where one left during an update
  int live_ = 0;
  bool updating_ = false;
  bool holes_ = false;
};

}  // namespace fw
