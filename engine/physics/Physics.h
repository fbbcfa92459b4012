#pragma once
// Physics: the game's entry to the current engine's physics world (PhysicsWorld): the
// layer rules, gravity and the casts. Every function acts on PhysicsWorld::Get().
//
//   RaycastHit hit;
//   if (Physics::Raycast(eye, forward, &hit, 2.1f, LayerMask::Of(13))) Use(hit.collider);
//   Physics::IgnoreLayerCollision(8, 13);             // the player walks through NPC parts
//   Physics::IgnoreCollision(npcCollider, playerCapsule);
//
// Casts see no triggers unless asked (QueryTriggerInteraction::Collide); a ray that
// starts inside a collider does not hit it. Layer masks (LayerMask) convert from
// 32-bit integers: bit i is layer i. Distances in metres; `maxDistance`
// defaults to "as far as the world goes".
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace fw {

class Collider;

class Physics {
 public:
  static glm::vec3 gravity();
  static void set_gravity(const glm::vec3& metresPerSecond2);

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                      float maxDistance = kInfiniteDistance, LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // Nearest first. The returning form allocates; the second reuses `out`.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kInfiniteDistance,
                                            LayerMask layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                        float maxDistance = kInfiniteDistance, LayerMask layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit* hit = nullptr, float maxDistance = kInfiniteDistance,
                         LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius,
                                              LayerMask layerMask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool CheckSphere(const glm::vec3& position, float radius, LayerMask layerMask = LayerMask::Everything(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                           LayerMask layerMask = LayerMask::Everything(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static void SyncTransforms();
};

}  // namespace fw
