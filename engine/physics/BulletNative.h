#pragma once
// Internal to engine/physics: the Bullet objects behind colliders and rigid bodies.
// Only the physics sources include this header; no public header names a Bullet type.
//
// Every btCollisionObject of the world carries in its user fields:
//   userPointer  the Collider (a standalone collider) or the Rigidbody (a body)
//   userIndex    kTagCollider or kTagBody (0: a temporary object of a cast)
//   userIndex2   kFlag… bits (trigger, mobile, dynamic, character)
//   userIndex3   the layer bits of its colliders
// and every collider's own btCollisionShape has the Collider as its user pointer, so
// a compound body's child shape leads back to its collider.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"

namespace fw {

class Collider;
class PhysicsWorld;
class Rigidbody;

inline constexpr int kTagCollider = 1;
inline constexpr int kTagBody = 2;
inline constexpr int kFlagTrigger = 1;
inline constexpr int kFlagMobile = 2;     // moves: a body, a capsule or a trigger riding a body
inline constexpr int kFlagDynamic = 4;    // moved by the solver
inline constexpr int kFlagCharacter = 8;  // a CharacterController

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

enum class ColliderRole : std::uint8_t { None, Standalone, Child };

struct ColliderNative {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::unique_ptr<btCollisionObject> object;  // Standalone only
  ColliderRole role = ColliderRole::None;
  Rigidbody* body = nullptr;  // the body it is part of, or the body a trigger rides
  PhysicsWorld* world = nullptr;
  // What the world last took from the transform.
  glm::vec3 syncedPosition{0.0f};
  glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 shapeScale{1.0f};
  int syncedLayer = -1;
  bool badPose = false;  // a non-finite pose was reported (once until it is finite again)
  bool character = false;  // a CharacterController: upright, unscaled, never part of a body
  int castSlot = -1;       // a moving collider's entry in the world's cast index
};

struct RigidbodyNative {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Collider*> children;  // compound child i is children[i]
  PhysicsWorld* world = nullptr;
  bool inWorld = false;
  int depth = 0;  // hierarchy depth of the object: parents are written back first
  glm::vec3 writtenPosition{0.0f};
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  btVector3 velocityBeforeStep{0, 0, 0};
  btVector3 angularBeforeStep{0, 0, 0};
  bool fellOut = false;
  bool badPose = false;
};

// Makes the Bullet shape for a collider described in its own frame (DescribeLocal);
// null for an empty mesh. Mesh data is kept in `n.mesh`.
std::unique_ptr<btCollisionShape> BuildBulletShape(const ColliderShape& local, ColliderNative& n);

}  // namespace fw
