#pragma once
// PhysicsWorld: the engine's one physics world (on Bullet; nothing of Bullet shows
// here). Made on first use by the first collider or rigid body; game code reaches it
// through the static functions of Physics.
//
// Each fixed step (Engine: FixedStep, then AfterFixedStep):
//   FixedStep       poses of moved static colliders, triggers and kinematic bodies go
//                   into the world; one step of fixedDeltaTime; dynamic bodies' poses
//                   go back to their transforms (parents before children); the
//                   contacts the step found are copied into a pair list. No game code
//                   runs during this phase.
//   AfterFixedStep  the pair list is compared with the previous step's: exits first,
//                   then enters, as OnTriggerExit/Enter or OnCollisionExit/Enter.
// The steady step and every cast make no heap allocation.
//
// Layer rules: a 32 × 32 matrix (IgnoreLayerCollision) and single pairs of colliders
// (IgnoreCollision) keep pairs apart for contacts, triggers and the character capsule;
// casts ignore both and take a layer mask instead.
//
// Casts read the world as of the last step plus the poses of static colliders,
// triggers and kinematic bodies as they stood at the first cast of the frame (or after
// SyncTransforms, which takes the current poses at once).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EngineService.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/JointSpec.h"
#include "engine/physics/RaycastHit.h"

namespace fw {

class CharacterController;
class Collider;
class Rigidbody;

// Whether a cast sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// What a capsule sweep of the character controller met.
struct CapsuleSweep {
  float distance = 0.0f;  // along the motion, metres
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing the capsule
  Collider* collider = nullptr;
};

// Every layer but 2 ("Ignore Raycast").
inline constexpr LayerMask kDefaultRaycastLayers = ~LayerMask::Of(2);
inline constexpr float kInfiniteDistance = 1.0e6f;

class PhysicsWorld final : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, made on first use; Find: null when there is none.
  static PhysicsWorld& Get();
  static PhysicsWorld* Find();

  // Settings -----------------------------------------------------------------------
  glm::vec3 gravity() const { return gravity_; }
  void set_gravity(const glm::vec3& metresPerSecond2);
  // A dynamic body whose centre falls below this height is reported once and put to
  // sleep (it wakes when moved back above). Default −1000.
  float worldFloor() const { return worldFloor_; }
  void set_worldFloor(float y) { worldFloor_ = y; }

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  bool LayersCollide(int layerA, int layerB) const;
  void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
  bool GetIgnoreCollision(const Collider* a, const Collider* b) const;
  // Layer matrix and pair ignores together: may these two colliders touch?
  bool MayTouch(const Collider* a, const Collider* b) const;

  // Casts ------------------------------------------------------------------------------
  // `direction` need not be unit length (zero: no hit). Non-finite input is refused
  // with one error entry and hits nothing.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
               LayerMask layerMask, QueryTriggerInteraction triggers);
  // Every collider along the ray, nearest first, one hit each; `out` is cleared and
  // refilled (its memory reused). Returns the count.
  int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, std::vector<RaycastHit>& out,
                 float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers);
  // A sphere of `radius` swept along the ray; colliders it overlaps at the start are
  // not hit.
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                  float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers);
  // Colliders touching or inside the sphere; `out` is cleared and refilled.
  int OverlapSphere(const glm::vec3& position, float radius, std::vector<Collider*>& out, LayerMask layerMask,
                    QueryTriggerInteraction triggers);
  bool CheckSphere(const glm::vec3& position, float radius, LayerMask layerMask,
                   QueryTriggerInteraction triggers);
  // A capsule from `point0` to `point1` (the centres of its end spheres).
  bool CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius, LayerMask layerMask,
                    QueryTriggerInteraction triggers);
  // Takes every collider's current pose now (normally done once per frame and step).
  void SyncTransforms();
  // Rays and the character capsule's sweeps find their candidates in the world's own
  // index (static colliders in a tree rebuilt only when one of them changes, moving
  // objects in a second tree) and sweep upright capsules in closed form; switched off,
  // they go through Bullet's broadphase and convex sweeps. Rays give the same hits
  // either way, sweeps the same within Bullet's rounding of box edges: the switch is
  // for tests and benchmarks that compare them. On by default.
  void set_castIndexEnabled(bool on);
  bool castIndexEnabled() const;

  // What the world holds ------------------------------------------------------------------
  // Static colliders (no rigid body; triggers left out unless asked) of the layers in
  // `layerMask`, as world shapes; `out` is cleared and refilled.
  void StaticShapes(std::vector<ColliderShape>& out, LayerMask layerMask = LayerMask::Everything(),
                    bool includeTriggers = false) const;
  // Every collider in the world (static, trigger, body part, character capsule).
  void ForEachCollider(const std::function<void(const Collider&)>& fn) const;
  int ColliderCount() const;
  int BodyCount() const;
  // Fixed steps run by this world.
  std::uint64_t StepCount() const { return steps_; }

  // Frame phases -----------------------------------------------------------------------------
  void FixedStep() override;
  void AfterFixedStep() override;
  int Order() const override { return ServiceOrder::kPhysics; }

  // For the physics components ----------------------------------------------------------
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ForgetCollider(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void BodySettingsChanged(Rigidbody* b);
  // The character capsule (upright, centre `centre`) swept along `motion` against the
  // solid colliders `self` may touch; surfaces it moves away from are passed through.
  bool SweepCapsule(const Collider* self, const glm::vec3& centre, float radius, float height,
                    const glm::vec3& motion, CapsuleSweep& hit);
  // The static and kinematic colliders a capsule at `centre` overlaps, up to `max`:
  // `distance` is the depth, `normal` points out of the collider. Returns the count.
  int CapsuleOverlaps(const Collider* self, const glm::vec3& centre, float radius, float height, CapsuleSweep* out,
                      int max);
  // Puts a character capsule's world object where its transform now is, at once, and
  // remakes its shape when its size changed.
  void CharacterMoved(Collider* self);
  // Joints (Ragdoll): `body` held to `connected` as `spec` says, from their poses now.
  // Returns an id (0 when either body is not in the world). A joint goes when either
  // body leaves the world.
  int AddJoint(Rigidbody* body, Rigidbody* connected, const JointSpec& spec);
  void RemoveJoint(int id);
  bool HasJoint(int id) const;
  // Refuses (with one error entry) a value that is not finite; `what` names it.
  static bool CheckFinite(const glm::vec3& v, const char* what);
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  float worldFloor_ = -1000.0f;
  std::array<std::uint32_t, 32> layerCollides_;
  std::uint64_t steps_ = 0;
};

}  // namespace fw
