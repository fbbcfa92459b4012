/*
 * Keeps the settings of each source and works out how it should sound, while a backend does the
 * playing through the virtual hooks. Play, PlayOneShot, Refresh and Update turn settings into gain
 * and pan with ComputeMix and pass the result down. Sources made by PlayClipAtPoint sit in
 * temporary_ while they sound, then move to spare_ for reuse or are destroyed.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/log/Log.h"

namespace fw {

std::unique_ptr<AudioDevice> AudioDevice::Create(bool headless) {
  if (headless) {
    Log::Info("Audio: headless run, sound is off");
    return std::make_unique<NullAudioDevice>();
  }
  std::string error;
  std::unique_ptr<MixerAudioDevice> mixer = MixerAudioDevice::Open(&error);
  if (!mixer) {
    Log::Warning("Audio: no audio device (" + error + "); the game runs silently");
    return std::make_unique<NullAudioDevice>();
  }
  // A mixer without output is still returned, not swapped for the null device; only the log entry
  // differs.
  if (!mixer->Audible()) {
    Log::Warning("Audio: audio driver \"" + mixer->DriverName() +
                 "\" has no output; the game runs silently");
  } else {
    Log::Info("Audio: playing through audio driver \"" + mixer->DriverName() + "\"");
  }
  return mixer;
}

// Only the token's lifetime matters, not its value: weak pointers to it expire with the device.
AudioDevice::AudioDevice() : alive_(std::make_shared<char>(0)) {
  temporary_.reserve(kSpareSources);
  spare_.reserve(kSpareSources);
}
AudioDevice::~AudioDevice() = default;

AudioDevice::SourceId AudioDevice::CreateSource(const SourceSettings& settings) {
  SourceId id = nextId_++;
  sources_[id] = settings;
  return id;
}

void AudioDevice::DestroySource(SourceId id) {
  if (!sources_.count(id)) return;
  // An id left in spare_ would make SourceCount subtract a source that no longer exists.
  std::erase(spare_, id);
  StopAll(id);
  Forget(id);
  sources_.erase(id);
}

SourceSettings* AudioDevice::Settings(SourceId id) {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

const SourceSettings* AudioDevice::Settings(SourceId id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

void AudioDevice::Refresh(SourceId id) {
  if (const SourceSettings* s = Settings(id)) ApplyMix(id, ComputeMix(*s));
}

void AudioDevice::Play(SourceId id) {
  const SourceSettings* s = Settings(id);
  if (!s) return;
  if (!s->clip) {
    StopMain(id);
    return;
  }
  // Pitch is clamped on the way to the backend, not in the settings: a stored 10 plays at 4 and
  // still reads back as 10.
  StartMain(id, s->clip, std::clamp(s->pitch, 0.1f, 4.0f), s->loop, ComputeMix(*s));
}

void AudioDevice::PlayOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale) {
  const SourceSettings* s = Settings(id);
  if (!s || !clip) return;
  StartOneShot(id, clip, std::clamp(s->pitch, 0.1f, 4.0f), std::clamp(volumeScale, 0.0f, 1.0f),
               ComputeMix(*s));
}

void AudioDevice::Stop(SourceId id) {
  if (Settings(id)) StopAll(id);
}

bool AudioDevice::IsPlaying(SourceId id) const { return Settings(id) && MainPlaying(id); }

void AudioDevice::PlayClipAtPoint(const AudioClipPtr& clip, glm::vec3 position, float volume) {
  if (!clip) return;
  SourceSettings s;
  s.spatialBlend = 1.0f;
  s.position = position;
  SourceId id = 0;
  while (!spare_.empty() && !id) {
    const SourceId spare = spare_.back();
    spare_.pop_back();
    if (SourceSettings* kept = Settings(spare)) {  // still there: not destroyed by id meanwhile
      *kept = s;
      id = spare;
    }
  }
  // Zero is never a source id, so here it means that no spare could be reused.
  if (!id) id = CreateSource(s);
  temporary_.push_back(id);
  PlayOneShot(id, clip, volume);
}

void AudioDevice::SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
  listenerPosition_ = position;
  // Up (0,1,0) and forward (0,0,1) give (1,0,0). Parallel or zero vectors give a length near 0,
  // where dividing would produce NaN, so right falls back to +x.
  glm::vec3 right = glm::cross(up, forward);
  float length = glm::length(right);
  listenerRight_ = length > 1e-6f ? right / length : glm::vec3(1, 0, 0);
}

void AudioDevice::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  for (auto& [id, s] : sources_) ApplyMix(id, ComputeMix(s));
}

void AudioDevice::SetPaused(bool paused) {
  // The backend hears only changes of the combined state. While the application is paused,
  // switching this flag on and off calls no ApplyPause.
  const bool before = Paused();
  paused_ = paused;
  if (Paused() != before) ApplyPause(Paused());
}

void AudioDevice::SetApplicationPaused(bool paused) {
  const bool before = Paused();
  applicationPaused_ = paused;
  if (Paused() != before) ApplyPause(Paused());
}

void AudioDevice::Update(double unscaledDeltaSeconds) {
  // Ticking first lets a clip that ends in this step be collected in the same call.
  Tick(std::max(0.0, unscaledDeltaSeconds));
  std::erase_if(temporary_, [this](SourceId id) {
    if (Sounding(id)) return false;
    if (spare_.size() < kSpareSources && Settings(id)) {
      spare_.push_back(id);
    } else {
      // Allowed inside this erase because DestroySource changes spare_ and sources_ but not
      // temporary_. An id already destroyed is ignored there.
      DestroySource(id);
    }
    return true;
  });
  for (auto& [id, s] : sources_) {
    // A 2D mix does not depend on the listener, so it needs no work per frame.
    if (s.spatialBlend > 0.0f) ApplyMix(id, ComputeMix(s));
  }
}

AudioMix AudioDevice::Mix(SourceId id) const {
  const SourceSettings* s = Settings(id);
  return s ? ComputeMix(*s) : AudioMix{};
}

float AudioDevice::DistanceGain(float distance, float minDistance, float maxDistance) {
  if (distance <= minDistance) return 1.0f;
  if (distance >= maxDistance) return 0.0f;
  // With a range of 1 to 50, distance 25.5 gives 0.5. The returns above also keep equal limits
  // from dividing by zero.
  return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

AudioMix AudioDevice::ComputeMix(const SourceSettings& s) const {
  float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  AudioMix mix;
  float spatial = 1.0f;
  if (blend > 0.0f) {
    glm::vec3 offset = s.position - listenerPosition_;
    float distance = glm::length(offset);
    // Blend 0.5 with a distance gain of 0.2 gives 0.5 + 0.1 = 0.6.
    spatial = 1.0f - blend + blend * DistanceGain(distance, s.minDistance, s.maxDistance);
    // A source at the listener has no direction, so its pan stays 0 instead of dividing by a tiny
    // distance.
    if (s.pan && distance > 1e-4f) mix.pan = blend * glm::dot(offset / distance, listenerRight_);
  }
  mix.gain = master_ * std::clamp(s.volume, 0.0f, 1.0f) * spatial;
  return mix;
}

}  // namespace fw
