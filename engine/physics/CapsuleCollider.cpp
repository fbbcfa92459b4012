/*
 * Turns the capsule's fields and the object's world scale into the size and axis the base class
 * places in the world, and checks those fields on loading.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ColliderChecks.h"

namespace fw {

FW_COMPONENT(CapsuleCollider);

void CapsuleCollider::DescribeLocal(ColliderShape& out) const {
  const glm::vec3 s = glm::abs(transform()->lossyScale());
  const int axis = std::clamp(direction, 0, 2);
  // The larger scale across the axis widens the radius: direction 1, scale (2, 3, 1) and radius
  // 0.5 give 1.0, while height 2 becomes 6.
  float across = 0.0f;
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, s[i]);
  out.kind = ColliderShape::Kind::Capsule;
  out.axis = axis;
  out.radius = radius * across;
  // Keeps the straight part from going negative when the sideways scale outgrows the height.
  out.height = std::max(height * s[axis], 2.0f * out.radius);
}

void CapsuleCollider::Visit(Archive& a) {
  Collider::Visit(a);
  a("radius", radius);
  a("height", height);
  a("direction", direction);
  if (a.loading()) CheckFields(a);
}

void CapsuleCollider::CheckFields(Archive& a) const {
  // Written as a negated test so that NaN fails too.
  if (!(radius > 0)) FailField(a, "radius", "a radius above 0 (metres)");
  if (!(height >= 2.0f * radius)) FailField(a, "height", "a height of at least the diameter (2 × radius)");
  if (direction < 0 || direction > 2) FailField(a, "direction", "0 (x), 1 (y) or 2 (z)");
}

}  // namespace fw
