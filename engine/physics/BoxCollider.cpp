/*
 * Describes a box collider to the physics code as scaled half extents, and rejects sizes that are
 * not positive when it is loaded.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ColliderChecks.h"

namespace fw {

FW_COMPONENT(BoxCollider);

void BoxCollider::DescribeLocal(ColliderShape& out) const {
  out.kind = ColliderShape::Kind::Box;
  // A mirrored scale must not give negative extents: size (2, 1, 4) with scale (-1, 3, 1) gives
  // (1, 1.5, 2).
  out.halfExtents = glm::abs(size * transform()->lossyScale()) * 0.5f;
}

void BoxCollider::Visit(Archive& a) {
  Collider::Visit(a);
  a("size", size);
  if (a.loading()) CheckFields(a);
}

void BoxCollider::CheckFields(Archive& a) const {
  // Written as a negation so that a NaN side fails too.
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) FailField(a, "size", "three sizes above 0 (metres)");
}

}  // namespace fw
