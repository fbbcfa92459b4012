#pragma once
// Rigidbody: puts its object under physics. The colliders on the object and on its
// children (down to the next Rigidbody) make up the body's shape; triggers among them
// ride along without adding to it.
//
// Dynamic bodies are moved by the world at each fixed step, which writes their pose to
// the transform. A script that sets the transform of a dynamic body teleports it (seen
// at the next step). Kinematic bodies (`isKinematic`) are moved by their transform and
// push dynamic bodies out of their way, without being pushed back. set_isKinematic
// switches at run time without rebuilding anything (a ragdoll does so at every death).
//
// Units: mass in kilograms (> 0 for a dynamic body), velocity in metres per second,
// angularVelocity in degrees per second about each world axis, drag per second.
// Forces by ForceMode:
//   Force           newtons, continuous: acts over the next fixed step (mass counts)
//   Acceleration    m/s², continuous, mass ignored
//   Impulse         N·s, at once: velocity changes by impulse / mass
//   VelocityChange  m/s, at once, mass ignored
// A force, velocity or pose that is not finite is refused with one error entry.
//
// Scene fields: mass, drag, angularDrag, useGravity, isKinematic, freezeRotationX/Y/Z.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace fw {

struct RigidbodyNative;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float kilograms);
  float drag() const { return drag_; }
  void set_drag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float perSecond);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool on);
  // Rotation about a world axis frozen (the body keeps turning only about the others).
  bool freezeRotationX() const { return freeze_[0]; }
  bool freezeRotationY() const { return freeze_[1]; }
  bool freezeRotationZ() const { return freeze_[2]; }
  void set_freezeRotation(bool x, bool y, bool z);
  void set_freezeRotation(bool all) { set_freezeRotation(all, all, all); }

  glm::vec3 velocity() const;
  void set_velocity(const glm::vec3& metresPerSecond);
  glm::vec3 angularVelocity() const;
  void set_angularVelocity(const glm::vec3& degreesPerSecond);
  // World centre of the body (its object's position).
  glm::vec3 position() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // As AddForce, at a world point: also turns the body.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // A body at rest is put to sleep by the world and costs nothing until touched.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

  RigidbodyNative& native() const { return *native_; }

 private:
  void ApplySettings();
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freeze_[3] = {false, false, false};
  std::unique_ptr<RigidbodyNative> native_;
};

}  // namespace fw
