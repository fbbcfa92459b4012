/*
 * Resolves one blast within a single call. An overlap query gathers colliders, each is tested for
 * a clear line from the centre, and those of one target are folded into one entry, in a list keyed
 * by who takes damage and another keyed by rigid body. Damage and impulses are handed out only
 * after that, followed by the effect, the camera shake and the noise for NPCs. The lists are
 * static and shared between calls, so an ApplyDamage handler must not detonate anything directly;
 * barrels and mines set a timer and explode from their own Update.
 */
#include "kit/explosives/Explosion.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "kit/IDamageable.h"
#include "kit/IKitPlayer.h"
#include "kit/effects/ObjectPool.h"
#include "kit/npc/NPCBrain.h"

namespace fw {

Event<float, glm::vec3> Explosion::OnShake;

namespace {

struct Target {
  const void* key = nullptr;
  IKitPlayer* player = nullptr;
  IDamageable* damageable = nullptr;
  Rigidbody* body = nullptr;
  float distance = 0.0f;  // nearest unsheltered collider; < 0 while all are sheltered
  // Set once some collider has a clear line from the centre; `distance` means nothing before that.
  bool open = false;
};

// Counts `root` itself as under `root`; a null `g` gives false.
bool IsUnder(const GameObject* g, const GameObject* root) {
  for (const Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

// The outermost damageable above `g`: an NPC takes a blast once, not once per zone.
IDamageable* OutermostDamageable(GameObject* g) {
  IDamageable* found = nullptr;
  for (Transform* t = g->transform(); t; t = t->parent())
    if (auto* d = t->gameObject()->GetComponent<IDamageable>()) found = d;
  return found;
}

// Finds or adds the entry for `key`. The reference holds only until the next call on the same
// list, since adding an entry can move the others.
Target& Slot(std::vector<Target>& list, const void* key) {
  for (Target& t : list)
    if (t.key == key) return t;
  Target& t = list.emplace_back();
  t.key = key;
  return t;
}

}  // namespace

float Explosion::Falloff(float distance, float radius) {
  // Written as a negation so that a NaN radius is refused along with zero and negative ones. With
  // radius 6, a distance of 1.5 gives 0.75.
  if (!(radius > 0.0f)) return 0.0f;
  return std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
}

Explosion::Result Explosion::Detonate(const ExplosionSettings& s, const glm::vec3& centre, const Source& source) {
  // Scratch lists kept between blasts: after the first, a blast allocates nothing.
  static std::vector<Collider*> colliders;
  static std::vector<Target> hurt;
  static std::vector<Target> pushed;
  colliders.clear();
  hurt.clear();
  pushed.clear();
  Result result;

  PhysicsWorld::Get().OverlapSphere(centre, s.radius, colliders, s.mask, QueryTriggerInteraction::Ignore);
  for (Collider* c : colliders) {
    GameObject* g = c->gameObject();
    if (!g || g->IsPendingDestroy() || (source.ignore && IsUnder(g, source.ignore))) continue;
    glm::vec3 at;
    glm::quat rot;
    c->WorldPose(at, rot);
    const glm::vec3 to = at - centre;
    const float distance = glm::length(to);
    bool open = true;
    // At the centre itself there is no direction to cast in, so the collider counts as open.
    if (distance > 1e-4f) {
      RaycastHit hit;
      // The ray ends at the collider's centre. Meeting the collider itself, or another on its
      // object or a child of it, is not shelter.
      if (Physics::Raycast(centre, to / distance, &hit, distance, s.blockMask) && hit.collider != c &&
          !(hit.collider && IsUnder(hit.collider->gameObject(), g)))
        open = false;
    }
    auto note = [&](Target& t) {
      if (open && (!t.open || distance < t.distance)) {
        t.open = true;
        t.distance = distance;
      }
    };
    auto* player = g->GetComponentInParent<IKitPlayer>();
    IDamageable* damageable = player ? nullptr : OutermostDamageable(g);
    if (player || damageable) {
      Target& t = Slot(hurt, player ? static_cast<const void*>(player) : static_cast<const void*>(damageable));
      t.player = player;
      t.damageable = damageable;
      note(t);
    }
    if (Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic()) {
      Target& t = Slot(pushed, body);
      t.body = body;
      note(t);
    }
  }

  // Lowering the origin tilts the push upwards: with a lift of 1, a body 3 m away at the centre's
  // height is pushed along (3, 1, 0), about 0.95 out and 0.32 up.
  const glm::vec3 pushFrom = centre - glm::vec3(0.0f, s.upwardsLift, 0.0f);
  for (const Target& t : hurt) {
    if (!t.open) {
      ++result.sheltered;
      continue;
    }
    const float amount = s.damage * Falloff(t.distance, s.radius);
    // A collider can overlap the sphere while its centre lies beyond the radius; its falloff is
    // then 0 and it counts as neither damaged nor sheltered.
    if (!(amount > 0.0f)) continue;
    ++result.damaged;
    if (t.player) {
      t.player->ApplyDamage(amount, nullptr, false);
    } else {
      const auto* comp = dynamic_cast<const Component*>(t.damageable);
      glm::vec3 dir = comp ? comp->transform()->position() - centre : glm::vec3(0, 1, 0);
      dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec3(0, 1, 0);
      t.damageable->ApplyDamage(amount, dir, centre, source.attacker, source.isPlayer, true, false, nullptr, 0.0f,
                                source.isMissile);
    }
  }
  for (const Target& t : pushed) {
    if (!t.open) continue;
    const float f = Falloff(t.distance, s.radius);
    if (!(f > 0.0f) || !(s.force > 0.0f)) continue;
    glm::vec3 dir = t.body->transform()->position() - pushFrom;
    dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec3(0, 1, 0);
    t.body->AddForce(dir * (s.force * f), ForceMode::Impulse);
    ++result.pushed;
  }

  if (s.effect && ObjectPool::Instance) ObjectPool::Instance->Spawn(s.effect.Get(), centre, glm::quat(1, 0, 0, 0));
  if (Camera* cam = Camera::main(); cam && s.shakeRadius > 0.0f) {
    const float f = Falloff(glm::length(cam->transform()->position() - centre), s.shakeRadius);
    if (f > 0.0f) {
      result.shake = s.shake * f;
      OnShake.Invoke(result.shake, centre);
    }
  }
  NPCBrain::HearNoise(centre, s.loudness);
  return result;
}

}  // namespace fw
