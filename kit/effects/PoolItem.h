#pragma once
// PoolItem: on every effect prefab the ObjectPool hands out. Each time the pool spawns
// the copy it restarts it: its particle systems are cleared and played (or, with
// `burst` > 0, emit that many at once), its sounds play, its lights come on for
// `lightTime` seconds, and after `lifetime` seconds of game time it goes back to the
// pool (0: it stays out until the pool reuses it or someone returns it; decals).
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

  // Called by the pool after it activated the copy at its pose.
  void Restart();
  // Game time at which the copy goes back; infinite while it is not timed.
  float returnAt() const { return returnAt_; }

  void Update() override;
  void Visit(Archive& a) override;

 private:
  float returnAt_ = 0.0f;
  float lightOffAt_ = 0.0f;
  bool lightsOn_ = false;
  bool timed_ = false;
};

}  // namespace fw
