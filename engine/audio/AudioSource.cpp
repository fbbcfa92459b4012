/*
 * Connects scene components to the sound device. An AudioSource holds plain fields and a voice;
 * Play and PlayOneShot copy the fields to the voice through Sync before starting a sound, and
 * LateUpdate then repeats only volume and position. The voice is made in Awake, or by Sync if
 * there is none, and released in OnDestroy. AudioListener passes its transform to the same device.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace fw {

FW_COMPONENT(AudioSource);
FW_COMPONENT(AudioListener);

namespace {
// Clips named in scene files: "synth/<Name>" or a sound file under the asset folder.
// A sound that cannot be had is an error entry naming it and a short silent clip, so
// the scene still runs, silently there.
const bool kClipLoader = [] {
  // Registered during static initialisation; the bool exists only to give the lambda something to
  // initialise.
  Assets::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
    AudioClipPtr clip;
    // Searching backwards from position 0 is a prefix test. The prefix has 6 characters, so
    // substr(6) leaves the bare name.
    if (path.rfind("synth/", 0) == 0) {
      clip = SoundSynth::Make(path.substr(6));
      if (!clip) Log::Error("No synthesised sound named " + path.substr(6) + " (" + path + "): silence instead");
    } else {
      clip = AudioClip::Load(Assets::FullPath(path));
      if (!clip) Log::Error("Sound " + path + " not loaded: silence instead");
    }
    // 220 zero samples at 22050 Hz last about 10 ms.
    if (!clip) clip = AudioClip::FromInt16(path, 22050, 1, std::vector<int16_t>(220, 0));
    return std::const_pointer_cast<AudioClip>(clip);
  });
  return true;
}();
}  // namespace

void AudioSource::Awake() { voice_.emplace(AudioService::Device()); }

void AudioSource::OnEnable() {
  // Being in OnEnable, this starts the clip again at each enable, not just the first.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { voice_.reset(); }

// Must run before a sound starts, because the device reads clip, pitch and loop from its own
// settings at that moment.
void AudioSource::Sync() {
  if (!voice_) voice_.emplace(AudioService::Device());
  voice_->SetClip(clip);
  voice_->SetVolume(volume);
  voice_->SetPitch(pitch);
  voice_->SetLoop(loop);
  voice_->SetSpatialBlend(spatialBlend);
  voice_->SetDistanceRange(minDistance, maxDistance);
  voice_->SetPosition(transform()->position());
}

void AudioSource::Play() {
  Sync();
  voice_->Play();
}

void AudioSource::PlayOneShot(const AudioClipPtr& other, float volumeScale) {
  if (!other) return;
  // This also writes the main clip's settings, but a main clip already playing keeps its old clip,
  // pitch and loop until the next Play.
  Sync();
  voice_->PlayOneShot(other, volumeScale);
}

void AudioSource::Stop() {
  if (voice_) voice_->Stop();
}

bool AudioSource::isPlaying() const { return voice_ && voice_->IsPlaying(); }

void AudioSource::LateUpdate() {
  if (!voice_) return;
  voice_->SetVolume(volume);
  // A 2D mix ignores position, so the update is skipped. Changes to spatialBlend or the distances
  // wait for the next Sync.
  if (spatialBlend > 0.0f) voice_->SetPosition(transform()->position());
}

void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position, float volume) {
  if (clip) AudioService::Device().PlayClipAtPoint(clip, position, volume);
}

void AudioSource::Visit(Archive& a) {
  a("clip", clip);
  a("volume", volume);
  a("pitch", pitch);
  a("loop", loop);
  a("playOnAwake", playOnAwake);
  a("spatialBlend", spatialBlend);
  a("minDistance", minDistance);
  a("maxDistance", maxDistance);
}

void AudioListener::LateUpdate() {
  Transform* t = transform();
  AudioService::Device().SetListener(t->position(), t->forward(), t->up());
}

}  // namespace fw
