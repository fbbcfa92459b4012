#pragma once
// AudioVoice: one sound source owned by its user (an audio-source component, the sound
// manager). Creates its source on the device when made and destroys it when destroyed.
//
// Lifetime: a voice may outlive its device; it then does nothing and reports not
// playing. Setters apply at once to what is sounding (volume, blend, distances, pan,
// position) or at the next Play (clip, pitch, loop). Main thread only.
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace fw {

class AudioVoice {
 public:
  AudioVoice() = default;
  explicit AudioVoice(AudioDevice& device, const SourceSettings& settings = {});
  ~AudioVoice();
  AudioVoice(AudioVoice&& other) noexcept;
  AudioVoice& operator=(AudioVoice&& other) noexcept;
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // True while bound to a living device.
  bool Valid() const;
  AudioDevice::SourceId Id() const { return id_; }
  // The current settings (defaults when not valid).
  const SourceSettings& Settings() const;

  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return Settings().clip; }
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetLoop(bool loop);
  void SetSpatialBlend(float blend);
  void SetDistanceRange(float minDistance, float maxDistance);
  void SetPan(bool pan);
  void SetPosition(glm::vec3 position);

  void Play();
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void Stop();
  bool IsPlaying() const;

 private:
  SourceSettings* Edit();
  void Release();

  AudioDevice* device_ = nullptr;
  std::weak_ptr<void> alive_;
  AudioDevice::SourceId id_ = 0;
};

}  // namespace fw
