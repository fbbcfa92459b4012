/*
 * Checks the random generator's repeatability, its ranges and its points in and on unit shapes.
 * The generator has one state for the whole process, so every test seeds it before drawing. With
 * fixed seeds, the checks on spread and averages give the same answer on each run instead of
 * failing now and then.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/system/Random.h"

namespace fw {
namespace {

// A mixed sequence, so every entry point is covered by the determinism check.
std::vector<double> Draw(int seed) {
  // Seeding first makes the 250 values depend on the seed alone, whatever was drawn before. Ints
  // and floats fit a double exactly, so two lists can be compared for equality.
  Random::InitState(seed);
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::Range(0, 100));
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::value());
    out.push_back(Random::insideUnitCircle().x);
    out.push_back(Random::onUnitSphere().z);
  }
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  const std::vector<double> a = Draw(42);
  Random::Range(0, 10);  // disturb the state in between
  EXPECT_EQ(Draw(42), a);
  EXPECT_NE(Draw(43), a);
}

TEST(RandomTest, SeedZeroAndNegativeSeedsAreUsable) {
  EXPECT_EQ(Draw(0), Draw(0));
  EXPECT_EQ(Draw(-7), Draw(-7));
  // The sign must count: a seed reduced to its absolute value would make these two lists equal.
  EXPECT_NE(Draw(-7), Draw(7));
}

TEST(RandomTest, IntRangeExcludesItsUpperBoundAndReachesEveryOtherValue) {
  Random::InitState(1);
  struct Case {
    int a, b;
  };
  for (Case c : {Case{0, 2}, Case{-3, 3}, Case{10, 11}, Case{-100, -95}}) {
    // One counter per possible value, indexed by distance from the lower bound: [-3, 3) has six,
    // and -3 lands in slot 0.
    std::vector<int> seen(static_cast<size_t>(c.b - c.a), 0);
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      ++seen[static_cast<size_t>(v - c.a)];
    }
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << "[" << c.a << ", " << c.b << ") value " << k;
  }
}

TEST(RandomTest, EmptyOrReversedIntRangeReturnsItsLowerArgument) {
  Random::InitState(1);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // The first argument comes back even when it is the larger one.
  EXPECT_EQ(Random::Range(5, 3), 5);
  EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FullIntRangeStaysInside) {
  Random::InitState(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width of this range is 2^32 - 1, too large for an int, so it cannot be worked out in
    // signed 32-bit arithmetic.
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
  Random::InitState(9);
  std::vector<int> counts(10, 0);
  const int n = 100000;
  for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(Random::Range(0, 10))];
  // Each of the ten values is expected 10,000 times, give or take 1,000.
  for (int c : counts) EXPECT_NEAR(c, n / 10, n / 100) << "count " << c;  // within 10 %
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndAcceptsEitherOrder) {
  Random::InitState(5);
  struct Case {
    float a, b;
  };
  for (Case c : {Case{0.5f, 0.75f}, Case{-100.0f, 100.0f}, Case{2.5f, 4.5f}, Case{1.0f, -1.0f}}) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // Started at the opposite ends, so the first draw replaces both.
    float least = hi, most = lo;
    for (int i = 0; i < 5000; ++i) {
      float v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      least = std::min(least, v);
      most = std::max(most, v);
    }
    // Spread over the whole interval, not stuck in part of it.
    EXPECT_LT(least - lo, (hi - lo) * 0.01f);
    // For -100 to 100 this asks for a draw within 2 of each end. Unlike the int version, the upper
    // end itself is allowed.
    EXPECT_LT(hi - most, (hi - lo) * 0.01f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, ValueStaysInTheUnitInterval) {
  Random::InitState(11);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 10,000 even draws strays by about 0.003, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(RandomTest, CircleAndSpherePoints) {
  Random::InitState(13);
  for (int i = 0; i < 1000; ++i) {
    glm::vec2 c = Random::insideUnitCircle();
    // Points in the circle and the ball may lie anywhere up to length 1, while those on the sphere
    // must have it. The small margins allow for float rounding.
    ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
    glm::vec3 s = Random::onUnitSphere();
    ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
    glm::vec3 b = Random::insideUnitSphere();
    ASSERT_LE(glm::length(b), 1.0f + 1e-5f);
  }
}

}  // namespace
}  // namespace fw
