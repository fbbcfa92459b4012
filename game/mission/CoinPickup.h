#pragma once
// CoinPickup: a coin lying in the mission or dropped by a killed NPC. Taken by touch:
// a collider tagged "Player" entering its trigger counts one coin on the pickup hub
// (CustomCharacterController::CoinPickup: sound, notice, count) and the coin goes.
//
// Timed removal ("DestroyWeapon"(float waitTime), sent by the enemy damage with the
// dead NPC's item stay time): from the call on, in the first frame the game time is
// past startTime + waitTime, the pooled attachments below the coin (decals) go back
// to the kit's pool and the coin is destroyed.
//
// Scene fields: none (the object needs a trigger collider). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CoinPickup : public fw::Behaviour {
 public:
  // Game time at which the timed removal began.
  float startTime = 0.0f;

  void OnTriggerEnter(fw::Collider* other) override;
  static void RegisterMethods(fw::MethodTable& m);

  void DestroyWeapon(float waitTime);
  // True once the player has taken it (it goes at the end of the frame).
  bool collected() const { return collected_; }

 private:
  fw::Routine TimedRemoval(float waitTime);
  bool collected_ = false;
  bool removing_ = false;
};
