#pragma once
// NullAudioDevice: plays nothing and records what would be heard.
//
// Play time is simulated: it advances only through Update or Advance (never while
// paused), so a clip of length L at pitch p stops playing once L / p seconds have
// been advanced, unless it loops. Each play, one-shot and stop is recorded with the
// volume it would be heard at; clips ending by themselves are not recorded. The record
// is bounded: once it holds kMaxEvents, the older half is dropped, so a long headless
// run does not grow it for ever (Events() then starts later than the first sound).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace fw {

struct AudioEvent {
  enum class Kind { Play, OneShot, Stop };
  std::string clip;   // clip name
  AudioDevice::SourceId source = 0;
  Kind kind = Kind::Play;
  float volume = 0.0f;  // heard gain 0..1 (for Stop: the gain it had)
  double time = 0.0;    // simulated seconds since the device was made
};

class NullAudioDevice : public AudioDevice {
 public:
  static constexpr size_t kMaxEvents = 4096;

  NullAudioDevice() { events_.reserve(kMaxEvents); }
  ~NullAudioDevice() override = default;

  std::string_view BackendName() const override { return "null"; }
  bool Audible() const override { return false; }

  // Advances simulated play time by `seconds` (ignored while paused). Update does this
  // too; call one or the other each frame, not both.
  void Advance(double seconds);
  double Now() const { return now_; }

  const std::vector<AudioEvent>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Number of one-shots of a source still sounding.
  int OneShotsSounding(SourceId id) const;

 protected:
  void StartMain(SourceId id, const AudioClipPtr& clip, float pitch, bool loop, AudioMix mix) override;
  void StartOneShot(SourceId id, const AudioClipPtr& clip, float pitch, float volumeScale,
                    AudioMix mix) override;
  void StopMain(SourceId id) override;
  void StopAll(SourceId id) override;
  bool MainPlaying(SourceId id) const override;
  bool Sounding(SourceId id) const override;
  void ApplyMix(SourceId, AudioMix) override {}
  void ApplyPause(bool) override {}
  void Tick(double unscaledDeltaSeconds) override { Advance(unscaledDeltaSeconds); }
  void Forget(SourceId id) override { voices_.erase(id); }

 private:
  struct Sound {
    AudioClipPtr clip;
    double remaining = 0.0;  // seconds of play left (ignored when looping)
    bool loop = false;
    float scale = 1.0f;
  };
  struct Voice {
    bool mainOn = false;
    Sound main;
    std::vector<Sound> shots;
  };
  void Record(const std::string& clip, SourceId id, AudioEvent::Kind kind, float volume);

  std::unordered_map<SourceId, Voice> voices_;
  std::vector<AudioEvent> events_;
  double now_ = 0.0;
};

}  // namespace fw
