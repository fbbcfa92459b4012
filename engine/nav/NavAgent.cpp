#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace fw {

FW_COMPONENT(NavAgent);

namespace {

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(b - a)); }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// How far beyond touching another agent the push to keep clear starts (metres).
constexpr float kClearance = 0.3f;
// How far ahead another agent in the way makes this one sidestep (metres).
constexpr float kLookAhead = 1.5f;
// A corner counts as reached this close (metres).
constexpr float kCornerReached = 0.1f;

}  // namespace

void NavAgent::Visit(Archive& a) {
  a("speed", speed);
  a("angularSpeed", angularSpeed);
  a("acceleration", acceleration);
  a("stoppingDistance", stoppingDistance);
  a("radius", radius);
  a("updateRotation", updateRotation);
}

void NavAgent::Awake() { corners_.reserve(64); }

void NavAgent::OnEnable() {
  controller_ = GetComponent<CharacterController>();
  fallSpeed_ = 0;
  Engine::Current().Service<NavService>().Add(this);
}

void NavAgent::OnDisable() {
  if (auto* s = Engine::Current().FindService<NavService>()) s->Remove(this);
  velocity_ = wanted_ = glm::vec3(0.0f);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
  if (!Finite(target)) {
    Log::Error("NavAgent on " + gameObject()->Path() + ": a destination that is not a finite point");
    return false;
  }
  destination_ = target;
  if (Engine::Current().Service<NavService>().grid().empty()) {
    corners_.clear();
    remaining_ = 0;
    pending_ = true;  // planned on the first update after a bake
    return true;
  }
  Plan();
  return hasPath();
}

void NavAgent::Plan() {
  pending_ = false;
  NavGrid& grid = Engine::Current().Service<NavService>().grid();
  const glm::vec3 at = transform()->position();
  if (!grid.FindPath(at, destination_, corners_)) {
    corners_.clear();
    remaining_ = 0;
    return;
  }
  next_ = corners_.size() > 1 ? 1 : 0;
  remaining_ = RemainingFrom(at);
}

void NavAgent::ResetPath() {
  corners_.clear();
  pending_ = false;
  remaining_ = 0;
  next_ = 0;
}

bool NavAgent::Warp(const glm::vec3& position) {
  if (!Finite(position)) return false;
  ResetPath();
  velocity_ = wanted_ = glm::vec3(0.0f);
  glm::vec3 placed = position;
  const bool onGrid = Engine::Current().Service<NavService>().grid().Project(position, placed);
  transform()->set_position(onGrid ? placed : position);
  return onGrid;
}

void NavAgent::set_isStopped(bool stopped) {
  stopped_ = stopped;
  if (stopped) velocity_ = wanted_ = glm::vec3(0.0f);
}

float NavAgent::RemainingFrom(const glm::vec3& position) const {
  if (corners_.empty()) return 0;
  const size_t next = static_cast<size_t>(next_);
  float d = FlatDistance(position, corners_[next]);
  for (size_t i = next + 1; i < corners_.size(); ++i) d += FlatDistance(corners_[i - 1], corners_[i]);
  return d;
}

void NavAgent::Steer(float deltaTime, const std::vector<NavAgent*>& others) {
  wanted_ = glm::vec3(0.0f);
  if (pending_) Plan();
  if (stopped_ || corners_.empty()) return;
  const glm::vec3 at = transform()->position();
  const int last = static_cast<int>(corners_.size()) - 1;
  while (next_ < last && FlatDistance(at, corners_[static_cast<size_t>(next_)]) <
                             std::max(kCornerReached, speed * deltaTime))
    ++next_;
  remaining_ = RemainingFrom(at);
  const float toStop = remaining_ - stoppingDistance;
  if (toStop <= 1e-3f) return;
  const glm::vec3 leg = Flat(corners_[static_cast<size_t>(next_)] - at);
  if (glm::length(leg) < 1e-5f) return;
  const glm::vec3 dir = glm::normalize(leg);
  // Braking so as to stop at the end: v² = 2 a d; never further than the end this frame.
  float v = std::min(speed, std::sqrt(2.0f * std::max(acceleration, 0.01f) * toStop));
  v = std::min(v, toStop / deltaTime);
  wanted_ = dir * v;

  // Other agents: a push apart when about to touch, a sidestep when one is in the way.
  for (const NavAgent* o : others) {
    if (!o || o == this) continue;
    glm::vec3 off = Flat(at - o->transform()->position());
    float d = glm::length(off);
    const float touch = radius + o->radius;
    if (d > touch + kLookAhead) continue;
    glm::vec3 side(dir.z, 0, -dir.x);  // to the right of the way
    glm::vec3 n = d > 1e-4f ? off / d : side;
    if (d < touch + kClearance) wanted_ += n * speed * std::min(1.0f, (touch + kClearance - d) / kClearance);
    const float ahead = glm::dot(-off, dir);  // how far ahead along the way
    const float across = std::abs(glm::dot(-off, side));
    if (ahead > 0 && across < touch) {
      if (glm::dot(side, n) < -0.05f) side = -side;  // pass on the side away from it
      wanted_ += side * v * (1.0f - across / touch);
    }
  }
  const float w = glm::length(wanted_);
  if (w > speed) wanted_ *= speed / w;
}

void NavAgent::Move(float deltaTime) {
  // Velocity eases towards the wanted one by `acceleration`; it may always slow at once.
  const glm::vec3 dv = wanted_ - velocity_;
  const float maxChange = std::max(acceleration, 0.0f) * deltaTime;
  if (glm::length(wanted_) < glm::length(velocity_) || glm::length(dv) <= maxChange) {
    velocity_ = wanted_;
  } else {
    velocity_ += dv * (maxChange / glm::length(dv));
  }
  if (glm::length(velocity_) < 1e-5f) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  const NavGrid& grid = Engine::Current().Service<NavService>().grid();
  Transform* t = transform();
  const glm::vec3 at = t->position();
  // Steps that would leave the walkable cells keep to the axis that does not.
  auto walkable = [&](const glm::vec3& p) {
    int x, z;
    return grid.CellAt(p, x, z) && grid.Walkable(x, z);
  };
  glm::vec3 step = velocity_ * deltaTime;
  if (walkable(at) && !walkable(at + step)) {
    if (walkable(at + glm::vec3(step.x, 0, 0))) {
      step = {step.x, 0, 0};
    } else if (walkable(at + glm::vec3(0, 0, step.z))) {
      step = {0, 0, step.z};
    } else {
      // Pushed off its line to where the next corner cannot be walked to: plan again
      // from here (a path from where it stands starts with a walkable leg).
      step = glm::vec3(0.0f);
      pending_ = !corners_.empty();
    }
    velocity_ = step / deltaTime;
  }
  if (CharacterController* cc = controller_.Get(); cc && cc->isActiveAndEnabled()) {
    // On the capsule: it slides along what it meets and falls with gravity.
    const PhysicsWorld* world = PhysicsWorld::Find();
    const float g = world ? -world->gravity().y : 9.81f;
    fallSpeed_ = cc->isGrounded() ? 1.0f : fallSpeed_ + g * deltaTime;  // a little down keeps it grounded
    cc->Move(step - glm::vec3(0, fallSpeed_ * deltaTime, 0));
    velocity_ = Flat(cc->velocity());
  } else {
    glm::vec3 next = at + step;
    int x, z;
    if (grid.CellAt(next, x, z) && grid.Walkable(x, z)) next.y = grid.Height(x, z);
    t->set_position(next);
  }

  if (updateRotation && glm::length(velocity_) > 0.05f) {
    const float want = glm::degrees(std::atan2(velocity_.x, velocity_.z));
    const float have = t->eulerAngles().y;
    float turn = std::remainder(want - have, 360.0f);
    const float most = angularSpeed * deltaTime;
    turn = std::clamp(turn, -most, most);
    t->set_rotation(Transform::FromEuler(glm::vec3(0, have + turn, 0)));
  }
}

}  // namespace fw
