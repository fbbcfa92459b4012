#include "engine/nav/NavService.h"

#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace fw {

void NavService::Bake(const std::vector<NavShape>& shapes, const NavGridSettings& settings) {
  grid_.Bake(shapes, settings);
  // Paths planned on an earlier grid are planned again.
  for (NavAgent* a : agents_)
    if (a && a->hasPath()) a->pending_ = true;
}

void NavService::Add(NavAgent* a) {
  if (a->serviceSlot_ >= 0) return;
  a->serviceSlot_ = static_cast<int>(agents_.size());
  agents_.push_back(a);
  ++live_;
}

void NavService::Remove(NavAgent* a) {
  if (a->serviceSlot_ < 0) return;
  const size_t slot = static_cast<size_t>(a->serviceSlot_);
  a->serviceSlot_ = -1;
  --live_;
  if (updating_) {
    agents_[slot] = nullptr;
    holes_ = true;
    return;
  }
  if (slot + 1 < agents_.size()) {
    agents_[slot] = agents_.back();
    agents_[slot]->serviceSlot_ = static_cast<int>(slot);
  }
  agents_.pop_back();
}

void NavService::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0 || grid_.empty()) return;
  updating_ = true;
  // Agents added during the update (by a hook of another system) start next frame.
  const size_t n = agents_.size();
  for (size_t i = 0; i < n; ++i)
    if (NavAgent* a = agents_[i]) a->Steer(dt, agents_);
  for (size_t i = 0; i < n; ++i)
    if (NavAgent* a = agents_[i]) a->Move(dt);
  updating_ = false;
  if (!holes_) return;
  holes_ = false;
  size_t w = 0;
  for (NavAgent* a : agents_) {
    if (!a) continue;
    a->serviceSlot_ = static_cast<int>(w);
    agents_[w++] = a;
  }
  agents_.resize(w);
}

void NavService::ForEachPath(
    const std::function<void(const NavAgent&, const std::vector<glm::vec3>&, int next)>& f) const {
  for (const NavAgent* a : agents_)
    if (a && a->hasPath()) f(*a, a->pathCorners(), a->nextCorner());
}

}  // namespace fw
