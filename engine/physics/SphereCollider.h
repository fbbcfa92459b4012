#pragma once
// SphereCollider: a sphere of `radius` metres (> 0) around `center`. With a non-uniform
// object scale the largest axis scales the radius.
#include "engine/physics/Collider.h"

namespace fw {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  void DescribeLocal(ColliderShape& out) const override;
  void Visit(Archive& a) override;

 protected:
  void CheckFields(Archive& a) const override;
};

}  // namespace fw
