#pragma once
// Collider: the shape of an object for the physics world (BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, CharacterController).
//
// A collider with no Rigidbody on its object or a parent is static: it does not move
// by physics, but when its transform moves the world pose follows (updated in place at
// the next step or cast, never rebuilt). A collider under a rigid body (on the body's
// object or any child without a nearer body) is part of that body's shape.
//
// `isTrigger` colliders do not push anything; they report OnTriggerEnter/Exit(other)
// to the components of both objects (and of the rigid body's object when a collider
// belongs to a body on another object), once per pair, after the physics step that
// found the overlap began or ended (PhysicsWorld). Disabling or destroying a collider
// that touches others delivers their exits at once. Pairs where neither side can move
// (no rigid body, no character capsule) report nothing, and solid pairs need a dynamic
// body. Layer rules and ignored pairs: Physics::IgnoreLayerCollision, IgnoreCollision.
//
// Scene fields (every type): center (local offset, metres, scaled with the object),
// isTrigger, enabled. Sizes scale with the object's lossy scale; a change of scale is
// picked up (the shape is remade then).
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace fw {

class Rigidbody;
class PhysicsWorld;
struct ColliderNative;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  glm::vec3 center{0.0f};
  bool isTrigger = false;

  // The rigid body this collider belongs to (or rides on, for a trigger); null when
  // static or not in the world.
  Rigidbody* attachedRigidbody() const;
  // The collider as the world sees it now (pose from the transform, sizes scaled).
  ColliderShape WorldShape() const;
  // True when `worldPoint` lies inside the shape (on the surface counts as inside);
  // always false for a mesh.
  bool ContainsPoint(const glm::vec3& worldPoint) const;
  // World pose of the shape's centre: the transform with `center` applied (scaled).
  void WorldPose(glm::vec3& position, glm::quat& rotation) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Visit(Archive& a) override;

  // For the physics world -------------------------------------------------------
  ColliderNative& native() const { return *native_; }
  // The shape in the collider's own frame (object scale applied): kind and sizes of
  // `out`; pose and bounds are left to the caller.
  virtual void DescribeLocal(ColliderShape& out) const = 0;

 protected:
  // Checks the fields after a scene load (each type's Visit calls it last) and fails
  // the archive with what was expected.
  virtual void CheckFields(Archive& a) const { (void)a; }

 private:
  std::unique_ptr<ColliderNative> native_;
};

}  // namespace fw
