/*
 * Ties a collider to the physics world through its enable, disable and destroy calls, and works
 * out its shape there. WorldShape and ContainsPoint both combine DescribeLocal's size with
 * WorldPose's placement, taken afresh from the transform on each call and not from the pose last
 * synced.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletNative.h"
#include "engine/physics/PhysicsWorld.h"

namespace fw {

Collider::Collider() : native_(std::make_unique<ColliderNative>()) {}

Collider::~Collider() {
  // A collider destroyed without OnDisable (an object never activated) is not in a world.
  if (native_->role != ColliderRole::None && native_->world) native_->world->RemoveCollider(this);
}

// Null while the collider has no role, whatever `body` holds.
Rigidbody* Collider::attachedRigidbody() const { return native_->role == ColliderRole::None ? nullptr : native_->body; }

void Collider::WorldPose(glm::vec3& position, glm::quat& rotation) const {
  const Transform* t = transform();
  if (native_->character) {
    // The character capsule stands upright and ignores the object's scale.
    rotation = glm::quat(1, 0, 0, 0);
    // The offset still turns with the object although the capsule does not.
    // CharacterController::Place inverts this formula, so the two must change together.
    position = t->position() + t->rotation() * center;
    return;
  }
  rotation = t->rotation();
  // The offset is scaled in the object's frame before it is turned; a negative scale mirrors it.
  position = t->position() + rotation * (center * t->lossyScale());
}

ColliderShape Collider::WorldShape() const {
  ColliderShape s;
  DescribeLocal(s);
  WorldPose(s.position, s.rotation);
  s.layer = gameObject()->layer();
  s.isTrigger = isTrigger;
  s.collider = this;
  const glm::mat3 r = glm::mat3_cast(s.rotation);
  glm::vec3 ext(0.0f);
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      // Column i of r is the box's local axis i in world space. Half extents of 1 turned 45
      // degrees about y reach 0.707 + 0.707 = 1.414 along x and z.
      for (int i = 0; i < 3; ++i) ext += glm::abs(r[i]) * s.halfExtents[i];
      break;
    case ColliderShape::Kind::Sphere:
      ext = glm::vec3(s.radius);
      break;
    case ColliderShape::Kind::Capsule:
      // The segment's reach plus the radius: height 2 and radius 0.5, tilted 45 degrees from y
      // towards x, give 0.5 × 0.707 + 0.5 = 0.854 in x and y, and 0.5 in z.
      ext = glm::abs(r[s.axis]) * (s.height * 0.5f - s.radius) + glm::vec3(s.radius);
      break;
    case ColliderShape::Kind::Mesh: {
      // Without vertices the extent stays zero and the bounds shrink to the position.
      if (!s.vertices || s.vertices->empty()) break;
      glm::vec3 lo(1e30f), hi(-1e30f);
      for (const glm::vec3& v : *s.vertices) {
        const glm::vec3 w = s.position + r * v;
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      s.boundsMin = lo;
      s.boundsMax = hi;
      // Returns here because a mesh need not be symmetric about its position, as the shared code
      // below assumes.
      return s;
    }
  }
  s.boundsMin = s.position - ext;
  s.boundsMax = s.position + ext;
  return s;
}

bool Collider::ContainsPoint(const glm::vec3& worldPoint) const {
  ColliderShape s;
  DescribeLocal(s);
  WorldPose(s.position, s.rotation);
  // Only position and rotation are undone; scale, where a shape uses it, is already in the
  // described size.
  const glm::vec3 p = glm::inverse(s.rotation) * (worldPoint - s.position);
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return std::abs(p.x) <= s.halfExtents.x && std::abs(p.y) <= s.halfExtents.y && std::abs(p.z) <= s.halfExtents.z;
    case ColliderShape::Kind::Sphere:
      return glm::dot(p, p) <= s.radius * s.radius;
    case ColliderShape::Kind::Capsule: {
      // A negative half would hand std::clamp a lower bound above its upper one, which is
      // undefined.
      const float half = std::max(s.height * 0.5f - s.radius, 0.0f);
      glm::vec3 q(0.0f);  // the nearest point of the capsule's segment
      q[s.axis] = std::clamp(p[s.axis], -half, half);
      const glm::vec3 d = p - q;
      return glm::dot(d, d) <= s.radius * s.radius;
    }
    case ColliderShape::Kind::Mesh:
      // A mesh never reports a point as inside.
      return false;
  }
  return false;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
  // The role test skips a collider that is in no world.
  if (native_->world && native_->role != ColliderRole::None) native_->world->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->ForgetCollider(this);
}

// CapsuleCollider runs this before its own fields; CharacterController archives `center` itself
// and leaves `isTrigger` out.
void Collider::Visit(Archive& a) {
  a("center", center);
  a("isTrigger", isTrigger);
}

}  // namespace fw
