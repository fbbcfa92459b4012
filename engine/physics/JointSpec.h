#pragma once
// JointSpec: how two rigid bodies are held together (Ragdoll's joints). Poses are in
// the local space of `body` (its object's frame, unscaled).
//   ConeTwist  a ball joint: `axis` is the twist axis; the body may swing off it by up
//              to swingLimit degrees and turn about it by up to twistLimit degrees
//   Hinge      turns about `axis` only, from lowLimit to highLimit degrees
#include <glm/vec3.hpp>

namespace fw {

struct JointSpec {
  enum class Type { ConeTwist, Hinge };
  Type type = Type::ConeTwist;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  float swingLimit = 30.0f;
  float twistLimit = 20.0f;
  float lowLimit = -90.0f;
  float highLimit = 0.0f;
};

}  // namespace fw
