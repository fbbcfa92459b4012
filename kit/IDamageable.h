#pragma once
// IDamageable: anything the kit's weapons and explosions can hurt: an NPC's own damage
// component, a body-part hit zone (which multiplies and forwards to its NPC), an
// explosive object. The kit finds it with GetComponentInParent<IDamageable>() from the
// collider it hit, so a zone on a child bone takes the hit before its NPC does.
//
// Arguments: `damage` in hit points; `attackDir` the unit direction of the hit (shot
// direction, or from the explosion's centre to the target); `attackerPos` where it came
// from; `attacker` the attacker's transform (null when none); `isPlayer` true for the
// player's weapons and the player's explosives; `isExplosion` for blast damage;
// `isHeadshot` set only by a head zone forwarding a player hit; `hitBody` the rigid
// body that was hit (null when none) and `bodyForce` the push it should get;
// `isMissile` for the rocket launcher's missile. Main thread only.
#include <glm/vec3.hpp>

namespace fw {

class Rigidbody;
class Transform;

class IDamageable {
 public:
  virtual ~IDamageable() = default;

  virtual void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker,
                           bool isPlayer, bool isExplosion, bool isHeadshot, Rigidbody* hitBody, float bodyForce,
                           bool isMissile) = 0;
};

}  // namespace fw
