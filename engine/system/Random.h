#pragma once
// Random: the engine's one random generator (32-bit Mersenne Twister), process-wide.
//
// Deterministic: after InitState(seed) the same calls give the same values on every
// platform (the conversions to ranges are done here, not by the standard library's
// distributions, whose results differ between implementations). Until InitState is
// called the generator is seeded from the system's entropy source.
//
//   Range(int a, int b)     uniform in [a, b): b is never returned; b <= a returns a
//   Range(float a, float b) uniform in [a, b], both ends included (either order)
//   value()                 uniform in [0, 1], both ends included
//   insideUnitCircle()      uniform in the disc of radius 1
//   insideUnitSphere()      uniform in the ball of radius 1
//   onUnitSphere()          uniform on the sphere of radius 1
// Costs: tens of nanoseconds per value. Main thread only.
#include <glm/glm.hpp>

namespace fw {

class Random {
 public:
  static void InitState(int seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
  static glm::vec2 insideUnitCircle();
  static glm::vec3 insideUnitSphere();
  static glm::vec3 onUnitSphere();
};

}  // namespace fw
