#include "engine/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace fw {
namespace {

// A silent clip of `seconds` at 1000 Hz: lengths are exact to the millisecond.
AudioClipPtr Clip(const std::string& name, double seconds) {
  return AudioClip::FromInt16(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

using Kind = AudioEvent::Kind;

class NullAudioDeviceTest : public ::testing::Test {
 protected:
  NullAudioDevice device_;
  AudioClipPtr click_ = Clip("Click", 0.5);
  AudioClipPtr theme_ = Clip("Theme", 2.0);
};

TEST_F(NullAudioDeviceTest, RecordsPlayOneShotAndStopWithHeardVolume) {
  AudioVoice voice(device_);
  voice.SetClip(theme_);
  voice.SetVolume(0.5f);
  voice.Play();
  voice.PlayOneShot(click_, 0.5f);
  voice.Stop();

  const auto& events = device_.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, Kind::Play);
  EXPECT_EQ(events[0].clip, "Theme");
  EXPECT_EQ(events[0].source, voice.Id());
  EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
  EXPECT_EQ(events[1].kind, Kind::OneShot);
  EXPECT_EQ(events[1].clip, "Click");
  EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
  EXPECT_EQ(events[2].kind, Kind::Stop);
  EXPECT_EQ(events[2].clip, "Theme");
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_EQ(device_.OneShotsSounding(voice.Id()), 0);
}

TEST_F(NullAudioDeviceTest, PlayingEndsAfterClipLengthScaledByPitch) {
  struct Case {
    float pitch;
    bool loop;
    double stillPlayingAt;  // seconds advanced, still playing
    double endedBy;         // seconds advanced in total, ended (unless looping)
  };
  const Case cases[] = {
      {1.0f, false, 1.99, 2.0},
      {2.0f, false, 0.99, 1.0},
      {0.5f, false, 3.99, 4.0},
      {1.0f, true, 1.99, 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop);
    AudioVoice voice(device_);
    voice.SetClip(theme_);
    voice.SetPitch(c.pitch);
    voice.SetLoop(c.loop);
    voice.Play();
    device_.Advance(c.stillPlayingAt);
    EXPECT_TRUE(voice.IsPlaying());
    device_.Advance(c.endedBy - c.stillPlayingAt);
    EXPECT_EQ(voice.IsPlaying(), c.loop);
  }
}

TEST_F(NullAudioDeviceTest, NewPlayOnSameSourceCutsOffThePrevious) {
  AudioVoice sfx(device_);
  sfx.SetClip(theme_);
  sfx.Play();
  device_.Advance(0.5);
  sfx.SetClip(click_);
  sfx.Play();

  const auto& e = device_.Events();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].kind, Kind::Play);
  EXPECT_EQ(e[1].kind, Kind::Stop);
  EXPECT_EQ(e[1].clip, "Theme");
  EXPECT_EQ(e[2].kind, Kind::Play);
  EXPECT_EQ(e[2].clip, "Click");
  // Only the new clip plays: it ends after its own 0.5 s, not the theme's remaining 1.5 s.
  device_.Advance(0.5);
  EXPECT_FALSE(sfx.IsPlaying());

  // A play after the previous clip ended is not a cut-off.
  device_.ClearEvents();
  sfx.Play();
  ASSERT_EQ(device_.Events().size(), 1u);
  EXPECT_EQ(device_.Events()[0].kind, Kind::Play);
}

TEST_F(NullAudioDeviceTest, OneShotsOverlapAndEndOnTheirOwn) {
  AudioVoice voice(device_);
  voice.PlayOneShot(click_);
  device_.Advance(0.25);
  voice.PlayOneShot(click_);
  EXPECT_EQ(device_.OneShotsSounding(voice.Id()), 2);
  EXPECT_FALSE(voice.IsPlaying());  // one-shots are not the main clip
  device_.Advance(0.25);
  EXPECT_EQ(device_.OneShotsSounding(voice.Id()), 1);
  device_.Advance(0.25);
  EXPECT_EQ(device_.OneShotsSounding(voice.Id()), 0);
}

TEST_F(NullAudioDeviceTest, PauseHoldsPlayTimeAndMasterVolumeScalesWhatIsHeard) {
  AudioVoice voice(device_);
  voice.SetClip(click_);
  device_.SetMasterVolume(0.5f);
  device_.SetPaused(true);
  voice.Play();
  device_.Update(10.0);
  EXPECT_TRUE(voice.IsPlaying());
  device_.SetPaused(false);
  device_.Update(0.5);
  EXPECT_FALSE(voice.IsPlaying());
  ASSERT_EQ(device_.Events().size(), 1u);
  EXPECT_FLOAT_EQ(device_.Events()[0].volume, 0.5f);
}

TEST_F(NullAudioDeviceTest, ClipAtPointUsesATemporarySourceThatGoesAway) {
  device_.SetListener({0, 0, 0});
  device_.PlayClipAtPoint(click_, {0, 0, 25.5f});  // halfway between 1 m and 50 m
  ASSERT_EQ(device_.Events().size(), 1u);
  EXPECT_EQ(device_.Events()[0].kind, Kind::OneShot);
  EXPECT_NEAR(device_.Events()[0].volume, 0.5f, 1e-5f);
  EXPECT_EQ(device_.SourceCount(), 1u);
  device_.Update(0.5);
  EXPECT_EQ(device_.SourceCount(), 0u);
}

TEST_F(NullAudioDeviceTest, FinishedClipAtPointSourcesAreReusedUpToTheSpareCount) {
  device_.SetListener({0, 0, 0});
  // One at a time: every play after the first reuses the same finished source.
  for (int i = 0; i < 5; ++i) {
    device_.PlayClipAtPoint(click_, {0, 0, 25.5f});
    EXPECT_EQ(device_.SourceCount(), 1u);
    device_.Update(0.6);
    EXPECT_EQ(device_.SourceCount(), 0u);
  }
  for (const AudioEvent& e : device_.Events()) EXPECT_EQ(e.source, device_.Events()[0].source);
  EXPECT_NEAR(device_.Events().back().volume, 0.5f, 1e-5f) << "placed anew, not where the last one was";
  // More at once than are kept: the extra ones are destroyed when they end, the rest
  // are kept, and new plays take the kept ones first.
  const size_t many = AudioDevice::kSpareSources + 4;
  for (size_t i = 0; i < many; ++i) device_.PlayClipAtPoint(click_, {0, 0, 1});
  EXPECT_EQ(device_.SourceCount(), many);
  device_.Update(0.6);
  EXPECT_EQ(device_.SourceCount(), 0u);
  device_.ClearEvents();
  for (size_t i = 0; i < AudioDevice::kSpareSources; ++i) device_.PlayClipAtPoint(click_, {0, 0, 1});
  device_.PlayClipAtPoint(click_, {0, 0, 1});
  std::vector<AudioDevice::SourceId> ids;
  for (const AudioEvent& e : device_.Events()) ids.push_back(e.source);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each play its own source";
  EXPECT_GT(ids.back(), ids[ids.size() - 2] + 1) << "only the play beyond the kept ones makes a new source";
}

TEST_F(NullAudioDeviceTest, TheRecordKeepsTheNewestSoundsWithinItsBound) {
  AudioVoice voice(device_);
  voice.SetVolume(1.0f);
  const size_t plays = NullAudioDevice::kMaxEvents + 10;
  for (size_t i = 0; i < plays; ++i) {
    voice.PlayOneShot(click_, static_cast<float>(i % 100) / 100.0f);
    device_.Advance(0.001);
  }
  const auto& events = device_.Events();
  EXPECT_LE(events.size(), NullAudioDevice::kMaxEvents);
  EXPECT_GE(events.size(), NullAudioDevice::kMaxEvents / 2);
  EXPECT_NEAR(events.back().volume, static_cast<float>((plays - 1) % 100) / 100.0f, 1e-5f);
  EXPECT_NEAR(events.back().time, 0.001 * static_cast<double>(plays - 1), 1e-6);
  for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].time, events[i - 1].time);
}

TEST_F(NullAudioDeviceTest, NullClipPlaysNothingAndVoiceMayOutliveDevice) {
  auto device = std::make_unique<NullAudioDevice>();
  AudioVoice voice(*device);
  voice.Play();
  voice.PlayOneShot(nullptr);
  EXPECT_TRUE(device->Events().empty());
  EXPECT_FALSE(voice.IsPlaying());
  device.reset();
  EXPECT_FALSE(voice.Valid());
  voice.SetClip(click_);
  voice.Play();  // nothing to play on; must not touch the freed device
  EXPECT_FALSE(voice.IsPlaying());
}

}  // namespace
}  // namespace fw
