#pragma once
// BodyRemover: takes a corpse away `bodyStayTime` seconds of game time after it is
// enabled: the body sinks `sinkDepth` metres into the ground over `sinkTime` seconds,
// then its object is destroyed.
//
//   {"type": "BodyRemover", "enabled": false, "fields": {"bodyStayTime": 15}}
//
// Death handling enables it (after setting bodyStayTime); disabling it stops the count,
// and enabling it again starts the count anew. When the sinking begins every rigid body
// of the object and its children turns kinematic and every collider goes off, so a
// ragdoll goes down through the floor in the pose it fell in instead of fighting it.
#include "engine/core/Component.h"

namespace fw {

class BodyRemover : public Behaviour {
 public:
  float bodyStayTime = 15.0f;
  float sinkTime = 2.0f;
  float sinkDepth = 1.2f;

  bool sinking() const { return sinking_; }

  void OnEnable() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  void BeginSinking();
  float enabledAt_ = 0.0f;
  float lastDepth_ = 0.0f;
  bool sinking_ = false;
};

}  // namespace fw
