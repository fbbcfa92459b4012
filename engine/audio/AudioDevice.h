#pragma once
// AudioDevice: the sound backend. Sources (voices) play clips; one listener hears them.
//
// Sections: source settings · creation · sources · playing · listener, master, pause ·
// per-frame update · backend hooks.
//
// A source has one main clip (Play: from the start, cutting off the main clip still
// playing on it) and any number of one-shots (PlayOneShot: each on its own channel,
// overlapping). Music is a source with loop set. Volume, spatial blend, distance range,
// pan and position may change while playing (applied at once and re-applied by Update
// as the listener moves); clip, pitch and loop take effect at the next Play.
//
// Heard volume = master × source volume × one-shot scale × spatial gain, where the
// spatial gain is 1 for a 2D source (blend 0) and, for a 3D source (blend 1), the
// linear roll-off DistanceGain(listener distance, minDistance, maxDistance); blends in
// between mix the two linearly.
//
// Backends: NullAudioDevice (no output; records what would be heard, time advanced by
// the caller) and MixerAudioDevice (SDL2_mixer). Create() picks one. Main thread only.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"

namespace fw {

struct SourceSettings {
  AudioClipPtr clip;           // the main clip; null plays nothing
  float volume = 1.0f;         // 0..1
  float pitch = 1.0f;          // playback speed factor, 0.1..4; also scales length
  bool loop = false;           // the main clip repeats until stopped
  float spatialBlend = 0.0f;   // 0 = 2D, 1 = fully positional
  float minDistance = 1.0f;    // metres; full volume up to here
  float maxDistance = 50.0f;   // metres; silent from here on
  bool pan = true;             // the positional part pans left/right
  glm::vec3 position{0.0f};    // world position, metres
};

// What a source sounds like right now: gain 0..1 and pan -1 (left) .. +1 (right).
struct AudioMix {
  float gain = 0.0f;
  float pan = 0.0f;
};

class AudioDevice {
 public:
  static constexpr size_t kSpareSources = 16;
  using SourceId = int;  // > 0; 0 is never a source

  // headless: a NullAudioDevice, logged as information. Otherwise the SDL2_mixer device;
  // when it cannot open (no device, SDL_AUDIODRIVER naming a missing driver) one warning
  // says the game runs silently and a NullAudioDevice is returned; when it opens on a
  // driver without output ("dummy", "disk") one warning says so too. Never null.
  static std::unique_ptr<AudioDevice> Create(bool headless);

  AudioDevice();
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // "null" or "mixer".
  virtual std::string_view BackendName() const = 0;
  // False when nothing reaches a speaker (null device, output-less driver).
  virtual bool Audible() const = 0;

  // --- sources -----------------------------------------------------------------
  SourceId CreateSource(const SourceSettings& settings = {});
  // Stops the source and forgets it. Unknown ids are ignored.
  void DestroySource(SourceId id);
  // The source's settings, to read or change; null for an unknown id. After changing
  // volume, blend, distances, pan or position call Refresh (or wait for Update).
  SourceSettings* Settings(SourceId id);
  const SourceSettings* Settings(SourceId id) const;
  void Refresh(SourceId id);
  // Sources in use (finished temporary sources kept for reuse are not counted).
  size_t SourceCount() const { return sources_.size() - spare_.size(); }

  // --- playing -------------------------------------------------------------------
  // Plays the main clip from the start; a main clip still playing on this source is
  // cut off. With no clip it only stops the main clip.
  void Play(SourceId id);
  // Plays `clip` once on its own channel at the source's volume × `volumeScale`,
  // overlapping whatever the source plays.
  void PlayOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale = 1.0f);
  // Stops the main clip and the source's one-shots.
  void Stop(SourceId id);
  // True while the main clip plays (one-shots do not count). Paused clips count.
  bool IsPlaying(SourceId id) const;
  // A positional one-shot (blend 1, default distances) on a temporary source that goes
  // away once the clip ends. Up to kSpareSources finished temporary sources are kept and
  // reused, so a steady stream of one-shots (shells, bounces) makes no new sources and,
  // once they exist, allocates nothing.
  void PlayClipAtPoint(const AudioClipPtr& clip, glm::vec3 position, float volume = 1.0f);

  // --- listener, master volume, pause ------------------------------------------------
  // forward and up need not be normalised; right = up × forward (+x right, +y up, +z forward).
  void SetListener(glm::vec3 position, glm::vec3 forward = {0, 0, 1}, glm::vec3 up = {0, 1, 0});
  glm::vec3 ListenerPosition() const { return listenerPosition_; }
  void SetMasterVolume(float volume);  // 0..1
  float MasterVolume() const { return master_; }
  // Pauses or resumes everything; plays started while paused wait for the resume.
  void SetPaused(bool paused);
  // Paused by SetPaused or by the application's pause.
  bool Paused() const { return paused_ || applicationPaused_; }
  // The application left the foreground (AppEvents): everything is paused until it
  // returns, whatever SetPaused says meanwhile; SetPaused's own state then holds again.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return applicationPaused_; }

  // --- per frame -------------------------------------------------------------------
  // Call once per frame with the real (unscaled) frame time: re-applies spatial mixes,
  // ends finished temporary sources, and advances the null device's play time.
  void Update(double unscaledDeltaSeconds);

  // The mix of a source right now, for a one-shot scale of 1.
  AudioMix Mix(SourceId id) const;
  // Linear roll-off: 1 up to minDistance, 0 from maxDistance on.
  static float DistanceGain(float distance, float minDistance, float maxDistance);

  // Expires when the device is destroyed; handles (AudioVoice) hold it.
  std::weak_ptr<void> AliveToken() const { return alive_; }

 protected:
  // Backend hooks. Ids are known sources, clips are non-null, `mix` is for scale 1.
  // Replace the main clip (record the cut-off one as stopped when still playing).
  virtual void StartMain(SourceId id, const AudioClipPtr& clip, float pitch, bool loop, AudioMix mix) = 0;
  virtual void StartOneShot(SourceId id, const AudioClipPtr& clip, float pitch, float volumeScale,
                            AudioMix mix) = 0;
  virtual void StopMain(SourceId id) = 0;
  // Stops main and one-shots.
  virtual void StopAll(SourceId id) = 0;
  virtual bool MainPlaying(SourceId id) const = 0;
  // Main clip or any one-shot still sounding.
  virtual bool Sounding(SourceId id) const = 0;
  virtual void ApplyMix(SourceId id, AudioMix mix) = 0;
  virtual void ApplyPause(bool paused) = 0;
  virtual void Tick(double unscaledDeltaSeconds) = 0;
  virtual void Forget(SourceId id) = 0;

 private:
  AudioMix ComputeMix(const SourceSettings& s) const;

  std::unordered_map<SourceId, SourceSettings> sources_;
  std::vector<SourceId> temporary_;
  std::vector<SourceId> spare_;  // finished temporary sources, stopped, kept for reuse
  SourceId nextId_ = 1;
  glm::vec3 listenerPosition_{0.0f};
  glm::vec3 listenerRight_{1, 0, 0};
  float master_ = 1.0f;
  bool paused_ = false;
  bool applicationPaused_ = false;
  std::shared_ptr<char> alive_;
};

}  // namespace fw
