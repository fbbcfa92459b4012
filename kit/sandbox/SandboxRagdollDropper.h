#pragma once
// SandboxRagdollDropper: on the touch-controls name "Use" (and once `dropAfter`
// seconds after the scene starts, when that is 0 or more) places a copy of the
// `ragdoll` prefab at this object and lets it fall: its bodies go dynamic at once.
//
// Scene fields: ragdoll ({"prefab": path}), dropAfter (seconds of game time; −1:
// only on the key), spin (degrees of yaw added to each copy).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class GameObject;

class SandboxRagdollDropper : public Behaviour {
 public:
  Ref<GameObject> ragdoll;
  float dropAfter = -1.0f;
  float spin = 35.0f;

  // Drops one copy now; returns it (null without a prefab).
  GameObject* Drop();
  int dropped() const { return dropped_; }

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  float startTime_ = 0.0f;
  int dropped_ = 0;
  bool timedDone_ = false;
};

}  // namespace fw
