#pragma once
// CapsuleCollider: a capsule along `direction` (0 x, 1 y, 2 z) of `radius` and total
// `height` (caps included; at least the diameter) around `center`.
#include "engine/physics/Collider.h"

namespace fw {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  void DescribeLocal(ColliderShape& out) const override;
  void Visit(Archive& a) override;

 protected:
  void CheckFields(Archive& a) const override;
};

}  // namespace fw
