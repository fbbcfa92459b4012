#include "kit/npc/NPCBrain.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"

namespace fw {

FW_COMPONENT(NPCBrain);

void NPCBrain::Awake() {
  if (!agent) agent = GetComponent<NavAgent>();
  // The capsule walks with the body's bones inside it: it must not push itself off them.
  if (auto* capsule = GetComponent<CharacterController>())
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true))
      if (c != capsule) Physics::IgnoreCollision(capsule, c);
}

void NPCBrain::Start() {
  // A brain that died before its first frame stays out of the live list.
  if (!left_)
    if (NPCRegistry* r = NPCRegistry::Find()) r->Register(this);
  player_ = GameObject::FindWithTag("Player");
}

NPCBrain::State NPCBrain::Next(State current, const Percept& p) {
  const bool fighting = current == State::Hunt || current == State::Attack || current == State::TakeCover;
  if (current == State::TakeCover && p.coverFound) {
    const bool stay = p.reachedCover ? p.coverHides && p.inCoverFor < p.coverTime : p.coverFor < p.coverTime;
    if (stay) return State::TakeCover;
  } else if (p.underFire && p.coverFound && (p.seesTarget || fighting)) {
    return State::TakeCover;
  }
  if (p.seesTarget) return p.inAttackRange ? State::Attack : State::Hunt;
  if (fighting) return State::Search;
  if (p.heard || p.damaged) return State::Alerted;
  if ((current == State::Search || current == State::Alerted) && p.lostFor < p.searchTime) return current;
  if (p.followPlayer) return State::Follow;
  return p.hasWaypoints ? State::Patrol : State::Idle;
}

void NPCBrain::HearNoise(const glm::vec3& point, float loudness) {
  NPCRegistry* r = NPCRegistry::Find();
  if (!r || !(loudness > 0.0f)) return;
  for (NPCBrain* b : r->Npcs) {
    if (!b->isActiveAndEnabled()) continue;
    if (glm::distance(b->transform()->position(), point) > b->hearingRange * loudness) continue;
    b->heard_ = true;
    b->noiseAt_ = point;
  }
}

bool NPCBrain::CanSee(const GameObject& other, float otherEyeHeight) const {
  const glm::vec3 eye = transform()->position() + glm::vec3(0, eyeHeight, 0);
  const glm::vec3 to = other.transform()->position() + glm::vec3(0, otherEyeHeight, 0) - eye;
  const float dist = glm::length(to);
  if (dist > sightRange) return false;
  if (dist < 1e-4f) return true;
  const glm::vec3 dir = to / dist;
  const float cosHalf = std::cos(glm::radians(fieldOfView * 0.5f));
  if (glm::dot(transform()->forward(), dir) < cosHalf) return false;
  RaycastHit hit;
  if (!Physics::Raycast(eye, dir, &hit, dist, sightMask)) return true;
  // The first thing on the line must be part of `other` (its capsule or a bone).
  for (const Transform* t = hit.collider->transform(); t; t = t->parent())
    if (t == other.transform()) return true;
  return false;
}

bool NPCBrain::Hides(const glm::vec3& threatEye, const glm::vec3& spot) const {
  const glm::vec3 to = spot + glm::vec3(0, coverHeight, 0) - threatEye;
  const float dist = glm::length(to);
  if (dist < 1e-3f) return false;
  return Physics::Raycast(threatEye, to / dist, nullptr, dist - 0.05f, coverMask);
}

namespace {

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// How far a walk from `p` (inside the box's floor plan or on its edge) along the
// flat unit direction `d` goes before it leaves the box.
float ExitDistance(const glm::vec3& p, const glm::vec3& d, const glm::vec3& lo, const glm::vec3& hi) {
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (hi.x - p.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (lo.x - p.x) / d.x);
  if (d.z > 1e-6f) t = std::min(t, (hi.z - p.z) / d.z);
  if (d.z < -1e-6f) t = std::min(t, (lo.z - p.z) / d.z);
  return std::max(t, 0.0f);
}

}  // namespace

bool NPCBrain::FindCover(const glm::vec3& threatEye, glm::vec3* spot) const {
  constexpr int kMaxColliders = 24;
  const glm::vec3 at = transform()->position();
  const float clearance = (agent ? agent->radius : 0.5f) + 0.2f;
  const NavService* nav = Engine::Current().FindService<NavService>();
  const NavGrid* grid = nav && !nav->grid().empty() ? &nav->grid() : nullptr;
  float best = coverRadius * 1.5f;  // the farthest it will walk for cover
  bool found = false;
  auto consider = [&](glm::vec3 c) {
    if (grid) {
      glm::vec3 ground;
      if (!grid->Project(c, ground) || Flat(ground, c) > clearance) return;  // not a place to stand
      c = ground;
    }
    const float d = glm::distance(at, c);
    if (d >= best || Flat(c, threatEye) < 3.0f || !Hides(threatEye, c)) return;
    // Hidden a little to either side too, so a body standing near the spot is covered.
    glm::vec3 side = glm::cross(c - threatEye, glm::vec3(0, 1, 0));
    side.y = 0;
    if (glm::length(side) > 1e-4f) {
      side = glm::normalize(side) * 0.3f;
      if (!Hides(threatEye, c + side) || !Hides(threatEye, c - side)) return;
    }
    best = d;
    *spot = c;
    found = true;
  };
  for (const Ref<GameObject>& point : coverPoints)
    if (point && glm::distance(point->transform()->position(), at) <= coverRadius)
      consider(point->transform()->position());
  // Scratch list kept between searches: a search allocates nothing once it has grown.
  static std::vector<Collider*> near;
  near.clear();
  PhysicsWorld::Get().OverlapSphere(at, coverRadius, near, coverMask, QueryTriggerInteraction::Ignore);
  int looked = 0;
  for (Collider* c : near) {
    if (looked >= kMaxColliders) break;
    if (const Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic()) continue;
    if (c->transform()->IsChildOf(transform())) continue;
    const ColliderShape shape = c->WorldShape();
    // Too low to hide behind (the floor, a kerb) or off the ground (a beam overhead).
    if (shape.boundsMax.y < at.y + coverHeight || shape.boundsMin.y > at.y + coverHeight) continue;
    ++looked;
    // From the collider's point nearest the NPC, straight away from the threat and out
    // of the far side, a body's width beyond it.
    // Kept a little inside the edges, so the spot lies in the middle of the shade.
    const glm::vec3 margin = glm::min(glm::vec3(0.4f), (shape.boundsMax - shape.boundsMin) * 0.25f);
    glm::vec3 from = glm::clamp(at, shape.boundsMin + margin, shape.boundsMax - margin);
    glm::vec3 away = from - threatEye;
    away.y = 0;
    const float len = glm::length(away);
    if (len < 1e-3f) continue;
    away /= len;
    glm::vec3 c2 = from + away * (ExitDistance(from, away, shape.boundsMin, shape.boundsMax) + clearance);
    c2.y = at.y;
    consider(c2);
  }
  return found;
}

GameObject* NPCBrain::FindTarget(Ref<NPCBrain>* npc, float* eye) const {
  GameObject* best = nullptr;
  float bestDist = 1e30f;
  const glm::vec3 at = transform()->position();
  if (player_ && faction != kPlayerFaction && player_->activeInHierarchy() && CanSee(*player_, 1.6f)) {
    best = player_.Get();
    bestDist = glm::distance(at, player_->transform()->position());
    *npc = nullptr;
    *eye = 1.6f;
  }
  if (NPCRegistry* r = NPCRegistry::Find()) {
    for (NPCBrain* b : r->Npcs) {
      if (b == this || !IsHostileTo(*b) || b->IsDead() || !b->isActiveAndEnabled()) continue;
      const float d = glm::distance(at, b->transform()->position());
      if (d >= bestDist || d > sightRange) continue;
      if (!CanSee(*b->gameObject(), b->eyeHeight)) continue;
      best = b->gameObject();
      bestDist = d;
      *npc = b;
      *eye = b->eyeHeight;
    }
  }
  return best;
}

void NPCBrain::Face(const glm::vec3& point, float dt) {
  glm::vec3 to = point - transform()->position();
  to.y = 0;
  if (glm::dot(to, to) < 1e-6f) return;
  const float want = glm::degrees(std::atan2(to.x, to.z));
  const glm::vec3 f = transform()->forward();
  const float have = glm::degrees(std::atan2(f.x, f.z));
  float delta = std::remainder(want - have, 360.0f);
  const float step = turnSpeed * dt;
  if (std::abs(delta) > step) delta = delta > 0 ? step : -step;
  transform()->set_rotation(Transform::FromEuler({0, have + delta, 0}));
}

void NPCBrain::Update() {
  const float now = Time::time();
  Ref<NPCBrain> seenNpc;
  float seenEye = 1.6f;
  GameObject* seen = nullptr;
  // A target set by the damage rules (turned on an attacker) comes before any nearer
  // hostile while it lives and is in sight; otherwise the nearest hostile in sight.
  if (damaged && target && target->activeInHierarchy() && (!targetNPC || !targetNPC->IsDead()) &&
      CanSee(*target, targetEyeHeight)) {
    seen = target.Get();
    seenNpc = targetNPC;
    seenEye = targetEyeHeight;
  } else {
    seen = FindTarget(&seenNpc, &seenEye);
  }
  if (seen) {
    if (seen != target.Get()) {
      target = seen;
      targetNPC = seenNpc;
      targetEyeHeight = seenEye;
    }
    lastSeen_ = seen->transform()->position();
    lastSeenTime_ = now;
  }
  if (player_) {
    glm::vec3 to = player_->transform()->position() - transform()->position();
    to.y = 0;
    const float len = glm::length(to);
    playerIsBehind = len > 1e-4f && glm::dot(transform()->forward(), to / len) < -0.5f;
  }
  // A hit while fighting looks for cover; after a search that found nothing, not again
  // for a second.
  const bool underFire = now - attackedTime <= 0.25f;
  if (takeCover && underFire && state != State::TakeCover && !hasCover_ && now >= coverReadyAt_ && target &&
      (seen || state == State::Hunt || state == State::Attack)) {
    hasCover_ = FindCover(target->transform()->position() + glm::vec3(0, targetEyeHeight, 0), &coverSpot_);
    if (!hasCover_) coverReadyAt_ = now + 1.0f;
  }
  Percept p;
  p.underFire = underFire;
  p.coverFound = hasCover_;
  p.coverTime = coverTime;
  if (state == State::TakeCover && hasCover_) {
    // On the spot, or as near as its agent's path goes.
    const bool arrived = Flat(transform()->position(), coverSpot_) < 0.3f ||
                         (agent && agent->hasPath() && !agent->pathPending() && now > coverSince_ + 0.1f &&
                          agent->remainingDistance() <= agent->stoppingDistance + 0.05f);
    if (coverReachedAt_ < 0 && arrived) coverReachedAt_ = now;
    p.reachedCover = coverReachedAt_ >= 0;
    p.coverFor = now - coverSince_;
    p.inCoverFor = p.reachedCover ? now - coverReachedAt_ : 0.0f;
    p.coverHides = !p.reachedCover || !target ||
                   Hides(target->transform()->position() + glm::vec3(0, targetEyeHeight, 0), coverSpot_);
  }
  p.seesTarget = seen != nullptr;
  p.inAttackRange = seen && glm::distance(transform()->position(), seen->transform()->position()) <= attackRange;
  // A hunter of the player always knows where to look.
  p.heard = heard_ || (huntPlayer && faction != kPlayerFaction && player_);
  // A hit in the last moment from an attacker it cannot see sends it to look.
  p.damaged = !seen && now - attackedTime <= 0.25f;
  p.lostFor = now - lastSeenTime_;
  p.searchTime = searchTime;
  p.followPlayer = followPlayer;
  p.hasWaypoints = !waypoints.empty();
  const State before = state;
  state = Next(state, p);
  if (state == State::Alerted && before != State::Alerted) {
    lastSeen_ = heard_ ? noiseAt_ : (target ? target->transform()->position() : transform()->position());
    lastSeenTime_ = now;
    repathAt_ = 0;
  }
  if (state == State::TakeCover && before != State::TakeCover) {
    coverSince_ = now;
    coverReachedAt_ = -1.0f;
    repathAt_ = 0;
  }
  if (state != State::TakeCover) {
    if (before == State::TakeCover) coverReadyAt_ = now + coverCooldown;
    hasCover_ = false;
  }
  heard_ = false;
  Act(Time::deltaTime());
}

void NPCBrain::Act(float dt) {
  const float now = Time::time();
  auto go = [&](const glm::vec3& to) {
    if (!agent) return;
    agent->set_isStopped(false);
    if (now >= repathAt_) {
      agent->SetDestination(to);
      repathAt_ = now + 0.5f;  // paths are planned at most twice a second
    }
  };
  switch (state) {
    case State::Attack:
      if (agent) agent->set_isStopped(true);
      if (target) Face(target->transform()->position(), dt);
      break;
    case State::Hunt:
      if (target) go(target->transform()->position());
      break;
    case State::TakeCover:
      if (coverReachedAt_ < 0) {
        go(coverSpot_);
      } else {
        if (agent) agent->set_isStopped(true);
        if (target) Face(target->transform()->position(), dt);
      }
      break;
    case State::Alerted:
    case State::Search:
      go(huntPlayer && player_ ? player_->transform()->position() : lastSeen_);
      break;
    case State::Follow:
      if (hasCommandedPoint) {
        go(commandedPoint);
      } else if (player_ && glm::distance(player_->transform()->position(), transform()->position()) > 3.0f) {
        go(player_->transform()->position());
      } else if (agent) {
        agent->set_isStopped(true);
      }
      break;
    case State::Patrol: {
      GameObject* w = waypoints[waypoint_ % waypoints.size()].Get();
      if (!w) break;
      if (glm::distance(w->transform()->position(), transform()->position()) < 1.0f) {
        waypoint_ = (waypoint_ + 1) % waypoints.size();
        repathAt_ = 0;
      }
      if (GameObject* next = waypoints[waypoint_].Get()) go(next->transform()->position());
      break;
    }
    case State::Idle:
      if (agent) agent->set_isStopped(true);
      break;
  }
  if (auto* anim = GetComponent<Animator>()) anim->SetBool("Aim", state == State::Attack);
}

void NPCBrain::CommandNPC() {
  if (!IsFriendly() || !followOnUse) return;
  followPlayer = !followPlayer;
  hasCommandedPoint = false;
  if (!followPlayer && agent) agent->ResetPath();
}

void NPCBrain::MoveTo(const glm::vec3& point) {
  commandedPoint = point;
  hasCommandedPoint = true;
  if (agent) agent->SetDestination(point);
}

void NPCBrain::LeaveRegistry() {
  if (left_) return;
  left_ = true;
  if (NPCRegistry* r = NPCRegistry::Find()) r->Unregister(this);
  if (spawner) spawner->UnregisterSpawnedNPC(this);
}

void NPCBrain::OnDestroy() {
  // The list must never hold a destroyed brain, whatever happened before. A brain
  // destroyed alive (its object removed without a death) also frees its spawner's count.
  if (NPCRegistry* r = NPCRegistry::Find()) {
    if (r->Contains(this)) r->Unregister(this);
  }
  if (left_) return;
  left_ = true;
  if (spawner) spawner->UnregisterSpawnedNPC(this);
}

void NPCBrain::Visit(Archive& a) {
  a("faction", faction);
  a("followOnUse", followOnUse);
  a("followPlayer", followPlayer);
  a("spawner", spawner);
  a("agent", agent);
  a("target", target);
  a("targetNPC", targetNPC);
  a("targetEyeHeight", targetEyeHeight);
  a("eyeHeight", eyeHeight);
  a("damaged", damaged);
  a("huntPlayer", huntPlayer);
  a("playerAttacked", playerAttacked);
  a("ignoreFriendlyFire", ignoreFriendlyFire);
  a("sightRange", sightRange);
  a("fieldOfView", fieldOfView);
  a("hearingRange", hearingRange);
  a("attackRange", attackRange);
  a("searchTime", searchTime);
  a("turnSpeed", turnSpeed);
  a("sightMask", sightMask);
  a("waypoints", waypoints);
  a("takeCover", takeCover);
  a("coverPoints", coverPoints);
  a("coverRadius", coverRadius);
  a("coverMask", coverMask);
  a("coverHeight", coverHeight);
  a("coverTime", coverTime);
  a("coverCooldown", coverCooldown);
}

void NPCBrain::RegisterMethods(MethodTable& m) { m.Add("CommandNPC", &NPCBrain::CommandNPC); }

}  // namespace fw
