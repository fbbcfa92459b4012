#include "engine/audio/AudioClip.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"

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

}  // namespace
}  // namespace fw
