#pragma once
// NavAgent: walks its object to a destination over the scene's navigation grid
// (NavService), steering around other agents.
//
//   {"type": "NavAgent", "fields": {"speed": 3.5, "angularSpeed": 120, "stoppingDistance": 1}}
//
// The object's position is the agent's feet. Each frame the navigation update (after
// every Update and the animators, in game time; nothing moves at time scale 0) turns the path's next
// corner into a wanted velocity (speed, eased in by `acceleration` and braked before
// the end), adds a push away from agents it is about to touch, and moves the object:
// through its CharacterController when it has one (collide-and-slide on the capsule,
// falling with gravity), else by setting the position on the grid's height.
//
// SetDestination plans at once when the grid is baked (a destination off the grid, in
// an obstacle or out of reach ends on the nearest reachable cell), or on the first
// update after the bake. Paths are kept when the agent arrives: hasPath stays true
// and remainingDistance falls to stoppingDistance or less. isStopped halts it where it
// is and keeps the path; disabling the agent does the same and clears its velocity.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace fw {

class CharacterController;

class NavAgent : public Behaviour {
 public:
  float speed = 3.5f;          // m/s
  float angularSpeed = 120.0f;  // degrees per second, turning towards the way it goes
  float acceleration = 8.0f;   // m/s²
  float stoppingDistance = 0.0f;
  float radius = 0.5f;  // for keeping clear of other agents
  bool updateRotation = true;

  void Visit(Archive& a) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // False when there is no grid to plan on (after a bake: when the agent stands far
  // from any walkable cell); the agent then keeps no path.
  bool SetDestination(const glm::vec3& target);
  const glm::vec3& destination() const { return destination_; }
  void ResetPath();
  // Puts the agent at `position` (on the grid when it can) at once, without walking;
  // its path is dropped. False when the grid has no walkable cell.
  bool Warp(const glm::vec3& position);

  bool isStopped() const { return stopped_; }
  void set_isStopped(bool stopped);
  bool hasPath() const { return !corners_.empty(); }
  bool pathPending() const { return pending_; }
  // Along the path from where the agent is: the rest of the current leg and the legs
  // after it (metres); 0 without a path.
  float remainingDistance() const { return remaining_; }
  const glm::vec3& velocity() const { return velocity_; }
  // The path's corners, the start first (for debug views).
  const std::vector<glm::vec3>& pathCorners() const { return corners_; }
  int nextCorner() const { return next_; }

 private:
  friend class NavService;
  // Navigation update, in two phases so that every agent steers from the same poses.
  void Steer(float deltaTime, const std::vector<NavAgent*>& others);
  void Move(float deltaTime);
  void Plan();
  float RemainingFrom(const glm::vec3& position) const;

  Ref<CharacterController> controller_;
  float fallSpeed_ = 0;  // m/s downwards, while moved by the capsule
  std::vector<glm::vec3> corners_;
  glm::vec3 destination_{0.0f};
  glm::vec3 velocity_{0.0f};
  glm::vec3 wanted_{0.0f};
  float remaining_ = 0;
  int next_ = 0;
  bool stopped_ = false;
  bool pending_ = false;
  int serviceSlot_ = -1;
};

}  // namespace fw
