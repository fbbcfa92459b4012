/*
 * Renders the synthesised clips by name and checks their samples: level, length and distinctness
 * for the full name list, the loop seam for three music clips, and repeatability and the null
 * result for single names. Each test calls Make itself and keeps no state for the next.
 */
#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace fw {
namespace {

TEST(SoundSynthTest, EveryNameGivesAnAudibleCleanClip) {
  const auto& names = SoundSynth::Names();
  EXPECT_EQ(names.size(), 25u);
  // Holds whole sample vectors, so two names that render the same sound make the set smaller than
  // the name list.
  std::set<std::vector<int16_t>> distinct;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = SoundSynth::Make(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->SampleRate(), SoundSynth::kSampleRate);
    // Also guards the division by FrameCount below.
    ASSERT_GT(clip->FrameCount(), 0u);
    double sumSquares = 0;
    bool finite = true;
    for (size_t i = 0; i < clip->FrameCount(); ++i) {
      float v = clip->Sample(i, 0);
      finite = finite && std::isfinite(v);
      sumSquares += v * v;
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(clip->Peak(), 0.5f);
    EXPECT_LT(clip->Peak(), 0.99f);  // headroom: nothing clipped
    // Root mean square level: a clip that is silent but for one loud click passes the peak check
    // and fails here.
    EXPECT_GT(std::sqrt(sumSquares / clip->FrameCount()), 0.01);
    if (SoundSynth::IsMusic(name)) {
      EXPECT_GE(clip->Length(), 3.0);
    } else {
      EXPECT_LE(clip->Length(), 2.0);
    }
    distinct.insert(clip->Int16Samples());
  }
  EXPECT_EQ(distinct.size(), names.size());
}

// Played on repeat, the sample after the last is the first. At a seamless seam the
// curvature (second difference) there is no larger than anywhere in the 20 ms around it.
TEST(SoundSynthTest, MusicLoopsWithoutAJumpAtTheSeam) {
  for (const char* name : {"MainMenu", "Gameplay", "LevelSelection"}) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = SoundSynth::Make(name);
    ASSERT_TRUE(clip);
    const long n = static_cast<long>(clip->FrameCount());
    // Wraps any index into the clip. % keeps the sign in C++, so with n = 1000 index -1 gives -1,
    // then 999 after adding n.
    auto at = [&](long i) { return clip->Sample(static_cast<size_t>(((i % n) + n) % n), 0); };
    auto curvature = [&](long i) { return std::abs(at(i - 1) - 2 * at(i) + at(i + 1)); };
    float around = 0;
    for (long i = -220; i <= 220; ++i) {
      // Curvature at -1 and at 0 are the two that read samples from both sides of the seam, so
      // they are kept out of the reference.
      if (i < -1 || i > 0) around = std::max(around, curvature(i));
    }
    EXPECT_LE(std::max(curvature(-1), curvature(0)), around);
  }
}

TEST(SoundSynthTest, SameBytesEveryTimeAndUnknownNameIsNull) {
  EXPECT_EQ(SoundSynth::Make("Explosion")->Int16Samples(), SoundSynth::Make("Explosion")->Int16Samples());
  EXPECT_EQ(SoundSynth::Make("NoSuchSound"), nullptr);
  EXPECT_EQ(SoundSynth::Make("buttonclick"), nullptr);
}

}  // namespace
}  // namespace fw
