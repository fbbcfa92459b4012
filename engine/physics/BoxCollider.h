#pragma once
// BoxCollider: a box of `size` metres (each side > 0) around `center`.
#include "engine/physics/Collider.h"

namespace fw {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  void DescribeLocal(ColliderShape& out) const override;
  void Visit(Archive& a) override;

 protected:
  void CheckFields(Archive& a) const override;
};

}  // namespace fw
