#include <gtest/gtest.h>

#include "engine/audio/NullAudioDevice.h"

namespace fw {
namespace {

TEST(SpatialTest, LinearRollOffBetweenMinAndMaxBlendedWith2D) {
  struct Case {
    float distance;
    float blend;
    float gain;
  };
  // minDistance 2, maxDistance 12, volume 0.8.
  const Case cases[] = {
      {0.0f, 1.0f, 0.8f},   // inside min
      {2.0f, 1.0f, 0.8f},   // at min
      {7.0f, 1.0f, 0.4f},   // mid
      {12.0f, 1.0f, 0.0f},  // at max
      {40.0f, 1.0f, 0.0f},  // beyond max
      {12.0f, 0.0f, 0.8f},  // 2D ignores distance
      {12.0f, 0.5f, 0.4f},  // half 3D at max
      {7.0f, 0.5f, 0.6f},   // half 3D at mid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << " blend " << c.blend);
    NullAudioDevice device;
    device.SetListener({1, 2, 3});
    SourceSettings s;
    s.volume = 0.8f;
    s.spatialBlend = c.blend;
    s.minDistance = 2.0f;
    s.maxDistance = 12.0f;
    s.position = glm::vec3(1, 2, 3 + c.distance);
    s.clip = AudioClip::FromInt16("Tone", 1000, 1, std::vector<int16_t>(100, 0));
    AudioDevice::SourceId id = device.CreateSource(s);
    EXPECT_NEAR(device.Mix(id).gain, c.gain, 1e-5f);
    device.Play(id);
    ASSERT_EQ(device.Events().size(), 1u);
    EXPECT_NEAR(device.Events()[0].volume, c.gain, 1e-5f);
  }
}

TEST(SpatialTest, PanFollowsListenerOrientation) {
  NullAudioDevice device;
  SourceSettings s;
  s.spatialBlend = 1.0f;
  s.position = {5, 0, 0};
  AudioDevice::SourceId id = device.CreateSource(s);
  EXPECT_NEAR(device.Mix(id).pan, 1.0f, 1e-5f);  // facing +z: +x is to the right
  device.SetListener({0, 0, 0}, {0, 0, -1});     // turned round
  EXPECT_NEAR(device.Mix(id).pan, -1.0f, 1e-5f);
  device.Settings(id)->pan = false;
  EXPECT_EQ(device.Mix(id).pan, 0.0f);
}

}  // namespace
}  // namespace fw
