#include "engine/audio/AudioClip.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"
#include "tests/engine/audio/OggEncoder.h"

namespace fw {
namespace {

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process and test: ctest runs the cases of this program in parallel.
    dir_ = std::filesystem::path(FW_BINARY_DIR) /
           ("audio_clip_test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string PathOf(const std::string& file) const { return (dir_ / file).string(); }
  void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) const {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir_;
};

TEST_F(AudioClipTest, WavRoundTripsInt16AndFloat) {
  std::vector<AudioClipPtr> clips = {
      SoundSynth::Make("Pickup"),
      AudioClip::FromFloat("Stereo", 48000, 2, {0.0f, -1.0f, 0.25f, 0.5f, -0.125f, 1.0f}),
  };
  for (const AudioClipPtr& clip : clips) {
    SCOPED_TRACE(clip->Name());
    std::string path = PathOf(clip->Name() + ".wav");
    ASSERT_TRUE(WriteWav(clip, path));
    AudioClipPtr back = AudioClip::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name(), clip->Name());
    EXPECT_EQ(back->SampleRate(), clip->SampleRate());
    EXPECT_EQ(back->Channels(), clip->Channels());
    EXPECT_EQ(back->SampleFormat(), clip->SampleFormat());
    EXPECT_EQ(back->Int16Samples(), clip->Int16Samples());
    EXPECT_EQ(back->FloatSamples(), clip->FloatSamples());
    EXPECT_DOUBLE_EQ(back->Length(), clip->Length());
  }
}

TEST_F(AudioClipTest, BrokenFilesLogTheirPathAndGiveNull) {
  std::vector<uint8_t> good = WavFile::Encode(*SoundSynth::Make("Hit"));
  auto patched = [&](size_t offset, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> out = good;
    std::copy(bytes.begin(), bytes.end(), out.begin() + offset);
    return out;
  };
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"empty.wav", {}, "empty"},
      {"text.wav", {'h', 'e', 'l', 'l', 'o', '!'}, "neither a WAV"},
      {"truncated.wav", std::vector<uint8_t>(good.begin(), good.begin() + 100), "truncated"},
      {"header_only.wav", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no \"fmt \""},
      {"six_channels.wav", patched(22, {6, 0}), "6 channels"},
      {"adpcm.wav", patched(20, {2, 0}), "unsupported sample encoding"},
      {"twelve_bit.wav", patched(34, {12, 0}), "12-bit"},
      {"garbage.ogg", {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9, 9, 9, 9, 9}, "Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = PathOf(c.file);
    WriteBytes(path, c.bytes);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(path), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.why));
  }
  LogCapture log;
  std::string missing = PathOf("missing.wav");
  EXPECT_EQ(AudioClip::Load(missing), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, missing));
}

std::vector<float> Sine(int frames, int channels, float amplitude = 0.5f) {
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out[static_cast<size_t>(i) * channels + c] = amplitude * std::sin(i * 0.05f * (c + 1));
  return out;
}

TEST_F(AudioClipTest, OggDecodesWithItsRateChannelsAndLength) {
  struct Case {
    int rate, channels, frames;
  };
  for (const Case& c : {Case{22050, 1, 11025}, Case{44100, 2, 4410}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    const std::vector<uint8_t> ogg = testing::EncodeOgg(Sine(c.frames, c.channels), c.rate, c.channels);
    ASSERT_FALSE(ogg.empty());
    std::string error;
    AudioClipPtr clip = AudioClip::Decode(ogg, "tone", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->SampleRate(), c.rate);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->FrameCount(), static_cast<size_t>(c.frames));
    EXPECT_NEAR(clip->Peak(), 0.5f, 0.1f);
  }
}

TEST_F(AudioClipTest, HostileSoundsAreRefusedWithAMessage) {
  const std::vector<uint8_t> ogg = testing::EncodeOgg(Sine(22050, 1), 22050, 1);
  ASSERT_GT(ogg.size(), 400u);
  std::vector<uint8_t> badSetup = ogg;  // the codebooks and modes live past the first pages
  for (size_t i = 200; i < 400; ++i) badSetup[i] ^= 0xA5;
  std::vector<uint8_t> wav = WavFile::Encode(*AudioClip::FromInt16("second", 8000, 1, std::vector<int16_t>(8000, 3)));
  std::vector<uint8_t> wavClaimingMore = wav;  // data size 0xFFFFFF00: larger than the file
  wavClaimingMore[40] = 0x00, wavClaimingMore[41] = 0xFF, wavClaimingMore[42] = 0xFF, wavClaimingMore[43] = 0xFF;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    SoundLimits limits;
    const char* says;
  };
  const Case cases[] = {
      {"ogg cut inside its headers (167 bytes)", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 167), {}, "Ogg"},
      {"ogg with a broken setup header", badSetup, {}, "Vorbis"},
      {"ogg page of noise", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 98}, {}, "Ogg"},
      {"ogg longer than the limit", ogg, SoundLimits{0.5}, "longer than the limit"},
      {"3-channel ogg", testing::EncodeOgg(Sine(4000, 3), 8000, 3), {}, "3 channels"},
      {"wav longer than the limit", wav, SoundLimits{0.5}, "longer than the limit"},
      {"wav claiming more data than it holds", wavClaimingMore, {}, "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(AudioClip::Decode(c.bytes, "hostile", &error, c.limits), nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(AudioClipTest, PathsThatAreNotFilesAreMissingSounds) {
  std::filesystem::create_directories(dir_ / "sounds");
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {"", "the path is empty"},
      {PathOf("sounds"), "is a folder"},
      {PathOf("."), "is a folder"},
      {"/dev/zero", "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(c.path), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
  }
}

}  // namespace
}  // namespace fw
