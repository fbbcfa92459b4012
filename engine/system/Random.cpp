/*
 * Draws all values from one Mersenne Twister, created on first use and reseeded by InitState.
 * Integer ranges work on raw 32-bit draws, floats scale Unit(), and the vector shapes build on the
 * float functions. Since the sequence is shared, one extra draw anywhere shifts the results that
 * follow it.
 */
#include "engine/system/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace fw {
namespace {
std::mt19937& Gen() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}

// Uniform in [0, 1] with both ends reachable.
double Unit() { return static_cast<double>(Gen()()) / 4294967295.0; }
}  // namespace

void Random::InitState(int seed) { Gen().seed(static_cast<std::uint32_t>(seed)); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the difference can exceed an int: the full int range gives
  // 4294967295.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
  // Rejects the top of the 32-bit range that would favour small results.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  // For a span of 10 the limit is 4294967290, so the top six draws are repeated and each remainder
  // stays equally likely.
  std::uint64_t x;
  do {
    x = Gen()();
  } while (x >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(x % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (std::isnan(minInclusive) || std::isnan(maxInclusive)) return minInclusive;
  const double a = minInclusive, b = maxInclusive;
  const float v = static_cast<float>(a + (b - a) * Unit());
  // Rounding to float could step past an end; min and max let the ends come in either order.
  return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::value() { return static_cast<float>(Unit()); }

glm::vec2 Random::insideUnitCircle() {
  // Points in the square's corners are rejected, so the number of draws per call varies.
  for (;;) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::onUnitSphere() {
  // Equal slices of height have equal area on a sphere, so a uniform z does not crowd the poles.
  const float z = Range(-1.0f, 1.0f);
  const float angle = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius: a draw of 0.125 gives radius 0.5, which encloses one
// eighth of the ball.
glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace fw
