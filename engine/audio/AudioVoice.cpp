/*
 * A movable handle that owns one source on an AudioDevice: construction creates it and Release
 * destroys it. Calls go through Valid, which checks a weak token from the device, so a voice may
 * outlive its device and then does nothing. Setters edit the device's stored settings in place,
 * and those that affect the mix refresh it at once.
 */
#include "engine/audio/AudioVoice.h"

#include <utility>

namespace fw {

AudioVoice::AudioVoice(AudioDevice& device, const SourceSettings& settings)
    : device_(&device), alive_(device.AliveToken()), id_(device.CreateSource(settings)) {}

AudioVoice::~AudioVoice() { Release(); }

// Emptying the other voice keeps its destructor from destroying the source that now belongs to
// this one.
AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : device_(std::exchange(other.device_, nullptr)),
      alive_(std::move(other.alive_)),
      id_(std::exchange(other.id_, 0)) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
  if (this != &other) {
    // The source held so far must go before its id is overwritten, or nothing would be left to
    // destroy it. The self-assignment test keeps this from destroying the very source being
    // assigned.
    Release();
    device_ = std::exchange(other.device_, nullptr);
    alive_ = std::move(other.alive_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void AudioVoice::Release() {
  if (Valid()) device_->DestroySource(id_);
  device_ = nullptr;
  alive_.reset();
  id_ = 0;
}

// The pointer alone is not enough: it stays non-null after the device is destroyed, while the
// token expires.
bool AudioVoice::Valid() const { return device_ && !alive_.expired(); }

// The reference points into the device's own storage, so it must not be kept past the source's
// destruction. Without a source it refers to shared defaults.
const SourceSettings& AudioVoice::Settings() const {
  static const SourceSettings kDefaults;
  const SourceSettings* s = Valid() ? device_->Settings(id_) : nullptr;
  return s ? *s : kDefaults;
}

SourceSettings* AudioVoice::Edit() { return Valid() ? device_->Settings(id_) : nullptr; }

// Clip, pitch and loop need no Refresh, since the mix does not depend on them.
void AudioVoice::SetClip(AudioClipPtr clip) {
  if (SourceSettings* s = Edit()) s->clip = std::move(clip);
}
void AudioVoice::SetPitch(float pitch) {
  if (SourceSettings* s = Edit()) s->pitch = pitch;
}
void AudioVoice::SetLoop(bool loop) {
  if (SourceSettings* s = Edit()) s->loop = loop;
}
void AudioVoice::SetVolume(float volume) {
  if (SourceSettings* s = Edit()) {
    s->volume = volume;
    device_->Refresh(id_);
  }
}
void AudioVoice::SetSpatialBlend(float blend) {
  if (SourceSettings* s = Edit()) {
    s->spatialBlend = blend;
    device_->Refresh(id_);
  }
}
void AudioVoice::SetDistanceRange(float minDistance, float maxDistance) {
  if (SourceSettings* s = Edit()) {
    // Both limits are stored before the single Refresh, so no mix is computed from a new minimum
    // and an old maximum.
    s->minDistance = minDistance;
    s->maxDistance = maxDistance;
    device_->Refresh(id_);
  }
}
void AudioVoice::SetPan(bool pan) {
  if (SourceSettings* s = Edit()) {
    s->pan = pan;
    device_->Refresh(id_);
  }
}
void AudioVoice::SetPosition(glm::vec3 position) {
  if (SourceSettings* s = Edit()) {
    s->position = position;
    device_->Refresh(id_);
  }
}

void AudioVoice::Play() {
  if (Valid()) device_->Play(id_);
}
void AudioVoice::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (Valid()) device_->PlayOneShot(id_, clip, volumeScale);
}
void AudioVoice::Stop() {
  if (Valid()) device_->Stop(id_);
}
bool AudioVoice::IsPlaying() const { return Valid() && device_->IsPlaying(id_); }

}  // namespace fw
