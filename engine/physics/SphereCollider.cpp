/*
 * Describes a sphere collider to the physics code with its radius in world scale, and checks the
 * radius on loading.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ColliderChecks.h"

namespace fw {

FW_COMPONENT(SphereCollider);

void SphereCollider::DescribeLocal(ColliderShape& out) const {
  // Absolute values let a mirrored axis count by its size: scale (1, -3, 2) with radius 0.5 gives
  // 1.5.
  const glm::vec3 s = glm::abs(transform()->lossyScale());
  out.kind = ColliderShape::Kind::Sphere;
  out.radius = radius * std::max({s.x, s.y, s.z});
}

void SphereCollider::Visit(Archive& a) {
  Collider::Visit(a);
  a("radius", radius);
  if (a.loading()) CheckFields(a);
}

void SphereCollider::CheckFields(Archive& a) const {
  if (!(radius > 0)) FailField(a, "radius", "a radius above 0 (metres)");
}

}  // namespace fw
