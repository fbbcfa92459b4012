#pragma once
// CharacterController: an upright capsule moved by Move(), with collide-and-slide; what
// the player's movement and the NPCs' navigation stand on. It is a Collider: triggers
// see it, casts hit it, IgnoreCollision and the layer matrix apply to it (also to what
// Move collides with). Nothing pushes it; it pushes dynamic bodies it walks into.
//
// Move(motion), once per frame with the frame's displacement (velocity × deltaTime;
// gravity is the caller's, added to motion.y). A sideways move with nothing in its way
// is made at once; otherwise:
//   1. up      by the rising part of the motion plus `stepOffset` when moving sideways
//   2. side    the horizontal part, sliding along what it meets (up to 4 contacts);
//              a surface steeper than `slopeLimit` is a wall and cannot be climbed
//   3. down    by what step 1 rose plus the falling part, landing on the first floor
// It keeps `skinWidth` from every surface. Steps up to `stepOffset` high are climbed.
// The result's flags (Sides, Above, Below) are kept in collisionFlags(); isGrounded()
// is Below. A capsule that starts a move inside static scenery is pushed out first.
//
// Size: `radius`, `height` (end to end, at least 2 × radius) and `center` (local
// offset); the capsule stands upright whatever the object's rotation and ignores its
// scale. Changing height (crouch, prone) takes effect at the next Move or step.
// Scene fields: center, radius, height, slopeLimit (degrees), stepOffset, skinWidth,
// minMoveDistance, enabled.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace fw {

enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline bool Any(CollisionFlags f, CollisionFlags test) {
  return (static_cast<std::uint32_t>(f) & static_cast<std::uint32_t>(test)) != 0;
}

class CharacterController : public Collider {
 public:
  CharacterController();

  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;  // degrees from level
  float stepOffset = 0.3f;   // metres
  float skinWidth = 0.04f;   // metres: the gap kept to every surface
  float minMoveDistance = 0.0f;
  // Strength of the push on dynamic bodies: 1 gives them the capsule's speed along the
  // contact normal.
  float pushPower = 1.0f;

  // Moves by `motion` (metres) and returns what it touched. Non-finite motion is
  // refused with one error entry.
  CollisionFlags Move(const glm::vec3& motion);
  // Move with a speed in metres per second over this frame's deltaTime, plus gravity.
  CollisionFlags SimpleMove(const glm::vec3& speed);

  bool isGrounded() const { return Any(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  // Speed of the last Move (its displacement over deltaTime), m/s.
  glm::vec3 velocity() const { return velocity_; }
  // Dynamic bodies pushed by the last Move.
  int pushedBodies() const { return pushed_; }

  void DescribeLocal(ColliderShape& out) const override;
  void Visit(Archive& a) override;

 protected:
  void CheckFields(Archive& a) const override;

 private:
  struct SweepHit;
  bool Sweep(const glm::vec3& from, const glm::vec3& motion, SweepHit& hit) const;
  glm::vec3 Slide(glm::vec3 pos, const glm::vec3& motion, bool side, CollisionFlags& flags);
  glm::vec3 Recover(glm::vec3 pos) const;
  bool StepEdgeHolds(const glm::vec3& capsuleCentre, const glm::vec3& contact, const Collider* other,
                     float cosLimit) const;
  void Place(const glm::vec3& capsuleCentre);
  void Push(Collider* other, const glm::vec3& normal, const glm::vec3& motion);
  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.0f};
  int pushed_ = 0;
  float gravitySpeed_ = 0.0f;  // SimpleMove's falling speed
  // Where the last move left the capsule, and at what size.
  glm::vec3 placed_{0.0f};
  float placedHeight_ = -1.0f, placedRadius_ = -1.0f;
  bool recoverNext_ = true;
};

}  // namespace fw
