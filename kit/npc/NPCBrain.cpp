#include "kit/npc/NPCBrain.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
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
  if (p.seesTarget) return p.inAttackRange ? State::Attack : State::Hunt;
  const bool fighting = current == State::Hunt || current == State::Attack;
  if (fighting) return State::Search;
  if (p.heard || p.damaged) return State::Alerted;
  if ((current == State::Search || current == State::Alerted) && p.lostFor < p.searchTime) return current;
  if (p.followPlayer) return State::Follow;
  return p.hasWaypoints ? State::Patrol : State::Idle;
}

void NPCBrain::HearNoise(const glm::vec3& point) {
  NPCRegistry* r = NPCRegistry::Find();
  if (!r) return;
  for (NPCBrain* b : r->Npcs) {
    if (!b->isActiveAndEnabled()) continue;
    if (glm::distance(b->transform()->position(), point) > b->hearingRange) continue;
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
  GameObject* seen = FindTarget(&seenNpc, &seenEye);
  // A target set by the damage rules (turned on an attacker) is kept while it lives.
  if (!seen && damaged && target && target->activeInHierarchy() && (!targetNPC || !targetNPC->IsDead()) &&
      CanSee(*target, targetEyeHeight))
    seen = target.Get();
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
  Percept p;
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
}

void NPCBrain::RegisterMethods(MethodTable& m) { m.Add("CommandNPC", &NPCBrain::CommandNPC); }

}  // namespace fw
