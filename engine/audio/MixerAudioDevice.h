#pragma once
// MixerAudioDevice: plays through SDL2_mixer at 44100 Hz, 16-bit stereo.
//
// Each clip is converted once to the device format (and resampled when pitch ≠ 1, the
// mixer having no pitch control) and cached per clip and pitch (to 0.01); a cache
// entry is freed by Update once its clip is gone. Converting costs about 1 ms per
// second of sound. 32 channels to start, grown to 256 when all are busy; beyond that a
// new sound is dropped.
//
// One instance at a time: SDL2_mixer is process-wide.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace fw {

class MixerAudioDevice : public AudioDevice {
 public:
  // Starts SDL's audio subsystem and opens the default output. Null with `error` filled
  // when there is no device, the driver is missing, or another instance is open.
  static std::unique_ptr<MixerAudioDevice> Open(std::string* error);
  ~MixerAudioDevice() override;

  std::string_view BackendName() const override { return "mixer"; }
  bool Audible() const override;
  const std::string& DriverName() const { return driver_; }
  // Cached converted clips (for tests and diagnostics).
  size_t CachedChunks() const { return cache_.size(); }

 protected:
  void StartMain(SourceId id, const AudioClipPtr& clip, float pitch, bool loop, AudioMix mix) override;
  void StartOneShot(SourceId id, const AudioClipPtr& clip, float pitch, float volumeScale,
                    AudioMix mix) override;
  void StopMain(SourceId id) override;
  void StopAll(SourceId id) override;
  bool MainPlaying(SourceId id) const override;
  bool Sounding(SourceId id) const override;
  void ApplyMix(SourceId id, AudioMix mix) override;
  void ApplyPause(bool paused) override;
  void Tick(double unscaledDeltaSeconds) override;
  void Forget(SourceId) override {}

 private:
  struct Channel {
    SourceId source = 0;  // 0 = free
    bool main = false;
    float scale = 1.0f;
    AudioClipPtr clip;  // keeps the clip (and so its cached chunk) alive while playing
  };
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  MixerAudioDevice(int rate, std::string driver);
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
  int StartChannel(SourceId id, const AudioClipPtr& clip, float pitch, bool loop, bool main,
                   float scale, AudioMix mix);
  int FreeChannel();
  bool Live(int channel) const;
  void SetChannelMix(int channel, float gain, float pan);

  int rate_;
  std::string driver_;
  std::vector<Channel> channels_;
  std::map<std::pair<uint64_t, int>, Chunk> cache_;
  bool warnedFull_ = false;
};

}  // namespace fw
