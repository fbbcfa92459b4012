/*
 * Keeps a body's settings and passes them, along with forces and velocities, to its Bullet body.
 * Enabling adds the body to the physics world, disabling or destroying takes it out. Setters store
 * the value first and then have the world apply it through ApplySettings. Motion calls act only on
 * a dynamic body that is in the world and are otherwise dropped without a log entry.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletNative.h"
#include "engine/physics/ColliderChecks.h"
#include "engine/physics/PhysicsWorld.h"

namespace fw {

FW_COMPONENT(Rigidbody);

namespace {
// Degrees in one radian: callers use degrees per second and Bullet radians, so 90 goes in as about
// 1.571.
constexpr float kDegrees = 57.29577951308232f;
}

Rigidbody::Rigidbody() : native_(std::make_unique<RigidbodyNative>()) {}

Rigidbody::~Rigidbody() {
  // Skipped when OnDisable has already taken the body out.
  if (native_->inWorld && native_->world) native_->world->RemoveBody(this);
}

void Rigidbody::ApplySettings() {
  // Outside the world only the stored field changes.
  if (native_->inWorld && native_->world) native_->world->BodySettingsChanged(this);
}

void Rigidbody::set_mass(float kilograms) {
  if (!std::isfinite(kilograms) || kilograms <= 0) {
    Log::Error("Rigidbody \"" + gameObject()->Path() + "\": a mass must be a number above 0; kept " + std::to_string(mass_));
    return;
  }
  mass_ = kilograms;
  ApplySettings();
}
void Rigidbody::set_drag(float perSecond) {
  if (!std::isfinite(perSecond)) return;
  drag_ = perSecond;
  ApplySettings();
}
void Rigidbody::set_angularDrag(float perSecond) {
  if (!std::isfinite(perSecond)) return;
  angularDrag_ = perSecond;
  ApplySettings();
}
void Rigidbody::set_useGravity(bool on) {
  // An unchanged value returns early, so the world does no work for it.
  if (useGravity_ == on) return;
  useGravity_ = on;
  ApplySettings();
}
void Rigidbody::set_isKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  ApplySettings();
}
void Rigidbody::set_freezeRotation(bool x, bool y, bool z) {
  freeze_[0] = x;
  freeze_[1] = y;
  freeze_[2] = z;
  ApplySettings();
}

glm::vec3 Rigidbody::velocity() const {
  return native_->inWorld ? ToGlm(native_->body->getLinearVelocity()) : glm::vec3(0.0f);
}
void Rigidbody::set_velocity(const glm::vec3& v) {
  if (!PhysicsWorld::CheckFinite(v, "a rigid body's velocity")) return;
  if (!native_->inWorld || isKinematic_) return;
  native_->body->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so without this the new velocity would not show.
  native_->body->activate(true);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return native_->inWorld ? ToGlm(native_->body->getAngularVelocity()) * kDegrees : glm::vec3(0.0f);
}
void Rigidbody::set_angularVelocity(const glm::vec3& v) {
  if (!PhysicsWorld::CheckFinite(v, "a rigid body's angular velocity")) return;
  if (!native_->inWorld || isKinematic_) return;
  native_->body->setAngularVelocity(ToBt(v / kDegrees));
  native_->body->activate(true);
}
glm::vec3 Rigidbody::position() const {
  // Inside the world this is Bullet's pose, which can differ from a transform set since the last
  // step.
  return native_->inWorld ? ToGlm(native_->body->getWorldTransform().getOrigin()) : transform()->position();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!PhysicsWorld::CheckFinite(force, "a force")) return;
  if (!native_->inWorld || isKinematic_) return;
  btRigidBody* b = native_->body.get();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Bullet divides by the mass, so multiplying by it first cancels it: 3 m/s² on 4 kg becomes 12
    // N, which gives 3 m/s² again.
    case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass_); break;
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!PhysicsWorld::CheckFinite(force, "a force") || !PhysicsWorld::CheckFinite(worldPoint, "a force's position"))
    return;
  if (!native_->inWorld || isKinematic_) return;
  btRigidBody* b = native_->body.get();
  // Bullet wants the offset from the body's centre in world axes: a point at x = 3 on a body at x
  // = 1 gives 2.
  const btVector3 rel = ToBt(worldPoint) - b->getWorldTransform().getOrigin();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * mass_, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * mass_, rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!PhysicsWorld::CheckFinite(torque, "a torque")) return;
  if (!native_->inWorld || isKinematic_) return;
  btRigidBody* b = native_->body.get();
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Multiplying by the world inertia cancels the inverse inertia Bullet applies, so the value
    // acts as an angular acceleration.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    // Added directly to Bullet's velocity, hence in radians per second, unlike
    // set_angularVelocity.
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
  }
  b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // Kinematic bodies and those outside the world count as awake.
  return native_->inWorld && !isKinematic_ &&
         (native_->body->getActivationState() == ISLAND_SLEEPING ||
          native_->body->getActivationState() == DISABLE_SIMULATION);
}

void Rigidbody::Sleep() {
  if (!native_->inWorld || isKinematic_) return;
  // Cleared first, so that a later wake does not resume the old motion.
  native_->body->setLinearVelocity(btVector3(0, 0, 0));
  native_->body->setAngularVelocity(btVector3(0, 0, 0));
  native_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (native_->inWorld && !isKinematic_) native_->body->activate(true);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
  // Uses the world the body was added to, where Get could make a new one.
  if (native_->inWorld && native_->world) native_->world->RemoveBody(this);
}

void Rigidbody::Visit(Archive& a) {
  a("mass", mass_);
  a("drag", drag_);
  a("angularDrag", angularDrag_);
  a("useGravity", useGravity_);
  a("isKinematic", isKinematic_);
  a("freezeRotationX", freeze_[0]);
  a("freezeRotationY", freeze_[1]);
  a("freezeRotationZ", freeze_[2]);
  // Checked after isKinematic is read, because a kinematic body may have any mass; the negation
  // also catches NaN.
  if (a.loading() && !isKinematic_ && !(mass_ > 0))
    FailField(a, "mass", "a mass above 0 (kilograms) for a body that is not kinematic");
}

}  // namespace fw
