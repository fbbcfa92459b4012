/*
 * Simulates playback with countdowns instead of sound. Starting a sound stores its seconds left in
 * voices_, Advance runs these down and drops what has ended, and the queries look at what remains.
 * Plays and stops go through Record, which stamps them with the simulated clock.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

namespace fw {

void NullAudioDevice::Advance(double seconds) {
  if (Paused() || seconds <= 0.0) return;
  now_ += seconds;
  for (auto& [id, v] : voices_) {
    if (v.mainOn && !v.main.loop) {
      v.main.remaining -= seconds;
      if (v.main.remaining <= 0.0) {
        v.mainOn = false;
        v.main.clip.reset();
      }
    }
    for (Sound& s : v.shots) s.remaining -= seconds;
    std::erase_if(v.shots, [](const Sound& s) { return s.remaining <= 0.0; });
  }
}

int NullAudioDevice::OneShotsSounding(SourceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? 0 : static_cast<int>(it->second.shots.size());
}

void NullAudioDevice::StartMain(SourceId id, const AudioClipPtr& clip, float pitch, bool loop,
                                AudioMix mix) {
  // Starting over a main sound that is still on therefore records a Stop before the new Play.
  StopMain(id);
  Voice& v = voices_[id];
  v.mainOn = true;
  // A 3 s clip at pitch 1.5 has 2 s left to play.
  v.main = Sound{clip, clip->Length() / pitch, loop, 1.0f};
  Record(clip->Name(), id, AudioEvent::Kind::Play, mix.gain);
}

void NullAudioDevice::StartOneShot(SourceId id, const AudioClipPtr& clip, float pitch,
                                   float volumeScale, AudioMix mix) {
  voices_[id].shots.push_back(Sound{clip, clip->Length() / pitch, false, volumeScale});
  Record(clip->Name(), id, AudioEvent::Kind::OneShot, mix.gain * volumeScale);
}

void NullAudioDevice::StopMain(SourceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end() || !it->second.mainOn) return;
  Voice& v = it->second;
  const SourceSettings* s = Settings(id);
  // Recorded before the clip is released, since the event needs its name.
  Record(v.main.clip->Name(), id, AudioEvent::Kind::Stop, s ? Mix(id).gain : 0.0f);
  v.mainOn = false;
  v.main.clip.reset();
}

void NullAudioDevice::StopAll(SourceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  // At most one Stop is recorded per call: the main sound's if it is on, else that of the latest
  // one-shot, however many are sounding.
  if (it->second.mainOn) {
    StopMain(id);
  } else if (!it->second.shots.empty()) {
    const Sound& last = it->second.shots.back();
    Record(last.clip->Name(), id, AudioEvent::Kind::Stop, Mix(id).gain * last.scale);
  }
  it->second.shots.clear();
}

bool NullAudioDevice::MainPlaying(SourceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.mainOn;
}

bool NullAudioDevice::Sounding(SourceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && (it->second.mainOn || !it->second.shots.empty());
}

void NullAudioDevice::Record(const std::string& clip, SourceId id, AudioEvent::Kind kind, float volume) {
  // Dropping 2048 events at once makes the shifting of the vector rare instead of a cost on each
  // new event.
  if (events_.size() >= kMaxEvents)
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
  events_.push_back(AudioEvent{clip, id, kind, volume, now_});
}

}  // namespace fw
