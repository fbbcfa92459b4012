/*
 * Forwards each call to the current engine's PhysicsWorld and keeps no state of its own. Arguments
 * and results pass through unchanged, so the checks for null, range and finite values happen in
 * the world. The forms that return a vector create it here and let the world fill it.
 */
#include "engine/physics/Physics.h"

namespace fw {

namespace {
// Looked up on each call, so no reference to a world is kept beyond the engine it belongs to.
PhysicsWorld& W() { return PhysicsWorld::Get(); }
}  // namespace

glm::vec3 Physics::gravity() { return W().gravity(); }
void Physics::set_gravity(const glm::vec3& g) { W().set_gravity(g); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { W().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return W().GetIgnoreLayerCollision(a, b); }
void Physics::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) { W().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return W().GetIgnoreCollision(a, b); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
  return W().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            LayerMask layerMask, QueryTriggerInteraction triggers) {
  // The world clears and sorts this list; a refused cast leaves it empty, and the returned count
  // is not needed because the size says the same.
  std::vector<RaycastHit> out;
  W().RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                        float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  return W().RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                         float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
  return W().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
  // A collider is listed once here even when the sphere touches it at several points.
  std::vector<Collider*> out;
  W().OverlapSphere(position, radius, out, layerMask, triggers);
  return out;
}

bool Physics::CheckSphere(const glm::vec3& position, float radius, LayerMask layerMask,
                          QueryTriggerInteraction triggers) {
  return W().CheckSphere(position, radius, layerMask, triggers);
}

bool Physics::CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius, LayerMask layerMask,
                           QueryTriggerInteraction triggers) {
  return W().CheckCapsule(point0, point1, radius, layerMask, triggers);
}

// Casts sync by themselves once per frame; calling this makes transforms moved after that visible
// to later casts in the same frame.
void Physics::SyncTransforms() { W().SyncTransforms(); }

}  // namespace fw
