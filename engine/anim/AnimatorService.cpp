/*
 * Keeps a dense array of animators, each storing its own index in serviceSlot_ (negative when
 * absent), so joining and leaving take constant time. A leave during Update only nulls its slot,
 * because the loop is indexing the array. Update closes those gaps after the loop.
 */
#include "engine/anim/AnimatorService.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace fw {

void AnimatorService::Add(Animator* a) {
  if (a->serviceSlot_ >= 0) return;
  a->serviceSlot_ = static_cast<int>(animators_.size());
  animators_.push_back(a);
  ++live_;
}

void AnimatorService::Remove(Animator* a) {
  if (a->serviceSlot_ < 0) return;
  const size_t slot = static_cast<size_t>(a->serviceSlot_);
  a->serviceSlot_ = -1;
  --live_;
  if (updating_) {
    animators_[slot] = nullptr;
    holes_ = true;
    return;
  }
  // Swap with the last: order among animators carries no meaning.
  if (slot + 1 < animators_.size()) {
    animators_[slot] = animators_.back();
    animators_[slot]->serviceSlot_ = static_cast<int>(slot);
  }
  animators_.pop_back();
}

void AnimatorService::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  updating_ = true;
  // Animators enabled during the update (by a hook) start next frame.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->Advance(dt);
  updating_ = false;
  if (!holes_) return;
  holes_ = false;
  // Compacts in place: [A, null, C] becomes [A, C] and C's slot drops from 2 to 1. A stale slot
  // would make a later Remove take out the wrong animator.
  size_t w = 0;
  for (size_t r = 0; r < animators_.size(); ++r) {
    Animator* a = animators_[r];
    if (!a) continue;
    a->serviceSlot_ = static_cast<int>(w);
    animators_[w++] = a;
  }
  animators_.resize(w);
}

}  // namespace fw
