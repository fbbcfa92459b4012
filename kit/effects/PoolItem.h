#pragma once
// PoolItem: on every copy the ObjectPool hands out (the pool adds one to a prefab
// without it). Each time the pool spawns the copy it restarts it: every behaviour below
// it is enabled, its particle systems are cleared and played (or, with `burst` > 0,
// emit that many at once), its sounds play, its lights come on for `lightTime` seconds,
// and after `lifetime` seconds of game time it goes back to the pool (0: it stays out
// until the pool reuses it or someone returns it; decals).
//
// A copy in the pool is parked, not deactivated: its behaviours (this one too) are
// switched off and its particles cleared. Activating and deactivating objects makes
// lists on the heap; switching behaviours does not, so a steady stream of effects
// allocates nothing. A behaviour the prefab keeps switched off is switched on by the
// first spawn.
//
// `attachable` marks decals and other attachments that may be parented to what they
// hit; a pickup's timed removal hands those back to the pool before it goes.
//
// Scene fields: lifetime, lightTime, burst, attachable.
#include "engine/core/Component.h"

namespace fw {

class PoolItem : public Behaviour {
 public:
  float lifetime = 1.0f;
  float lightTime = 0.05f;
  int burst = 0;
  bool attachable = false;

  // Called by the pool after it placed the copy at its pose.
  void Restart();
  // Called by the pool when the copy comes back: everything below it switched off.
  void Park();
  bool parked() const { return parked_; }
  // Game time at which the copy goes back; infinite while it is not timed.
  float returnAt() const { return returnAt_; }

  void Update() override;
  void Visit(Archive& a) override;

 private:
  float returnAt_ = 0.0f;
  float lightOffAt_ = 0.0f;
  bool lightsOn_ = false;
  bool timed_ = false;
  bool parked_ = false;
};

}  // namespace fw
