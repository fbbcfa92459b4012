#include "engine/audio/MixerAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/log/Log.h"

namespace fw {
namespace {

int Warnings(const LogCapture& log) {
  int n = 0;
  for (const LogEntry& e : log.Entries()) n += e.level == LogLevel::Warning;
  return n;
}

// With the dummy driver the mixer either opens (the driver is a real SDL driver without
// output) or the factory falls back to the null device; either way exactly one warning
// says the game is silent, and playing does not crash.
TEST(MixerAudioDeviceTest, DummyDriverOpensOrFallsBackWithOneWarning) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  LogCapture log;
  std::unique_ptr<AudioDevice> device = AudioDevice::Create(false);
  ASSERT_TRUE(device);
  EXPECT_EQ(Warnings(log), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "runs silently"));
  EXPECT_FALSE(device->Audible());
  std::string backend(device->BackendName());
  ASSERT_TRUE(backend == "mixer" || backend == "null") << backend;

  AudioClipPtr shot = SoundSynth::Make("Shot_Rifle");
  AudioClipPtr music = SoundSynth::Make("Gameplay");
  {
    AudioVoice sfx(*device);
    AudioVoice bed(*device, SourceSettings{.clip = music, .loop = true});
    sfx.SetClip(shot);
    sfx.SetPitch(1.5f);
    sfx.SetSpatialBlend(1.0f);
    sfx.SetPosition({3, 0, 4});
    // The rifle shot lasts 0.2 s at this pitch and the dummy driver plays it in real time:
    // asked after the music bed's conversion (slow under the sanitizers), it has ended.
    sfx.Play();
    EXPECT_TRUE(sfx.IsPlaying());
    bed.Play();
    EXPECT_TRUE(bed.IsPlaying());
    sfx.Play();  // cut off and restart
    sfx.PlayOneShot(shot, 0.5f);
    device->PlayClipAtPoint(shot, {0, 0, 10});
    device->SetPaused(true);
    device->Update(0.016);
    EXPECT_TRUE(bed.IsPlaying());
    device->SetPaused(false);
    sfx.Stop();
    EXPECT_FALSE(sfx.IsPlaying());
    EXPECT_TRUE(bed.IsPlaying());
    if (auto* mixer = dynamic_cast<MixerAudioDevice*>(device.get())) {
      EXPECT_EQ(mixer->CachedChunks(), 3u);  // rifle at 1.5 and 1.0, the music bed
    }
  }
  device->Update(0.016);
  EXPECT_EQ(Warnings(log), 1);
  device.reset();
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudioDeviceTest, MissingDriverFallsBackToNullWithOneWarning) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  std::unique_ptr<AudioDevice> device = AudioDevice::Create(false);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->BackendName(), "null");
  EXPECT_EQ(Warnings(log), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio device"));
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST(MixerAudioDeviceTest, HeadlessIsNullWithoutWarning) {
  LogCapture log;
  std::unique_ptr<AudioDevice> device = AudioDevice::Create(true);
  EXPECT_EQ(device->BackendName(), "null");
  EXPECT_EQ(Warnings(log), 0);
}

}  // namespace
}  // namespace fw
