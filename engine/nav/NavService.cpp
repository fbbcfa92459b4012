/*
 * Holds one grid and a list of agents, and on each update with time passing and a baked grid lets
 * all of them steer, then all move. Each agent stores its own index in the list, so Add can ignore
 * a repeat and Remove needs no search; whatever reorders the list must rewrite those indices.
 */
#include "engine/nav/NavService.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsDebugView.h"

namespace fw {

NavService::NavService() {
  JoinDebugView();
  // Set only here: a view found later, from Update, counts as newer and the destructor leaves it
  // alone.
  viewIsOlder_ = view_ != nullptr;
}

NavService::~NavService() {
  // A view made after this service is gone already (services go newest first).
  if (view_ && viewIsOlder_) view_->RemovePathSource(this);
}

void NavService::JoinDebugView() {
  if (view_ || !Engine::HasCurrent()) return;
  view_ = Engine::Current().FindService<PhysicsDebugView>();
  if (view_) view_->AddPathSource(this);
}

void NavService::AppendPathSegments(std::vector<glm::vec3>& segments) const {
  const glm::vec3 lift(0, 0.05f, 0);
  for (const NavAgent* a : agents_) {
    if (!a || !a->hasPath()) continue;
    const auto& c = a->pathCorners();
    glm::vec3 from = a->transform()->position();
    // With four corners and next corner 2, this gives two segments: agent to corner 2, then 2 to
    // 3.
    for (size_t i = static_cast<size_t>(a->nextCorner()); i < c.size(); ++i) {
      segments.push_back(from + lift);
      segments.push_back(c[i] + lift);
      from = c[i];
    }
  }
}

void NavService::Bake(const std::vector<NavShape>& shapes, const NavGridSettings& settings, const void* owner) {
  grid_.Bake(shapes, settings);
  owner_ = owner;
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
  // Update is looping over the list by index, so the slot is only emptied; moving the last agent
  // into it could make the loop skip that agent.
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
  JoinDebugView();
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
  // Closes the gaps in order: A, null, C becomes A, C, and C's slot changes from 2 to 1.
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
