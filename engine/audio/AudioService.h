#pragma once
// AudioService: the engine's sound device for one run. Headless engines get the null
// device, which records what would be heard (NullAudioDevice::Events); windowed ones
// the mixer, or the null device with one warning when there is no sound device.
// Advanced once per frame in unscaled time, so sounds go on while the game is paused.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineService.h"

namespace fw {

class NullAudioDevice;

class AudioService : public EngineService {
 public:
  AudioService();
  ~AudioService() override;
  void EndFrame() override;
  int Order() const override { return ServiceOrder::kAudio; }

  // The current engine's device (made on first use).
  static AudioDevice& Device();
  // The null device when that is what runs (tests), else null.
  static NullAudioDevice* Recorder();

 private:
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace fw
