/*
 * Plays sounds by handing converted PCM to SDL_mixer and keeping a parallel record in channels_,
 * where index i describes mixer channel i. A start gets resampled data from ChunkFor, a slot from
 * FreeChannel, and then sets the mix and plays. The clip pointer in a channel keeps its cache
 * entry from expiring, so Tick clears finished channels first and frees the chunks of vanished
 * clips after that. Stops, queries and mix changes find a source by scanning the channels.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace fw {
namespace {

constexpr int kRate = 44100;
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;
// Raised only once the mixer is open and lowered by the destructor, so a failed Open can simply be
// tried again.
bool gOpen = false;

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<MixerAudioDevice> {
    if (error) *error = why;
    return nullptr;
  };
  if (gOpen) return fail("an audio device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
  // No allowed changes: SDL converts to the output's real format behind this one.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    // The message is copied before the subsystem is shut down, and the shutdown undoes the init
    // above so that a failure leaves nothing running.
    std::string why = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  gOpen = true;
  Mix_AllocateChannels(kStartChannels);
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(kRate, driver ? driver : "?"));
}

MixerAudioDevice::MixerAudioDevice(int rate, std::string driver)
    : rate_(rate), driver_(std::move(driver)), channels_(kStartChannels) {}

MixerAudioDevice::~MixerAudioDevice() {
  // Halting first means no channel is still reading a buffer when its chunk is freed. The sample
  // vectors themselves die with cache_, after this body has closed the mixer.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : cache_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

bool MixerAudioDevice::Audible() const { return driver_ != "dummy" && driver_ != "disk"; }

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClipPtr& clip, float pitch) {
  // Rounding to hundredths lets nearly equal pitches share an entry: 1.004 gives key 100 and plays
  // at exactly 1.00.
  int pitchKey = static_cast<int>(std::lround(pitch * 100.0f));
  auto key = std::make_pair(clip->Serial(), pitchKey);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second.chunk;

  // Linear-interpolating resampler from the clip's rate × pitch to the device rate.
  double step = clip->SampleRate() * (pitchKey / 100.0) / rate_;
  size_t inFrames = clip->FrameCount();
  // Counts the positions i * step that do not pass the last input frame. A 22050 Hz clip at pitch
  // 1 has step 0.5, so 100 input frames give floor(99 / 0.5) + 1 = 199.
  size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(std::floor((inFrames - 1) / step)) + 1;
  Chunk entry;
  entry.clip = clip;
  // At least one silent frame, so that an empty clip still has a buffer to hand to the mixer.
  entry.pcm.resize(std::max<size_t>(outFrames, 1) * 2, 0);
  for (size_t i = 0; i < outFrames; ++i) {
    double pos = i * step;
    size_t a = static_cast<size_t>(pos);
    // The last frame has no successor and is blended with itself.
    size_t b = std::min(a + 1, inFrames - 1);
    float t = static_cast<float>(pos - a);
    for (int ch = 0; ch < 2; ++ch) {
      // A mono clip feeds both outputs from its channel 0.
      int src = std::min(ch, clip->Channels() - 1);
      float v = clip->Sample(a, src) * (1.0f - t) + clip->Sample(b, src) * t;
      entry.pcm[2 * i + ch] = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    }
  }
  // The chunk borrows entry.pcm instead of copying it, so the vector must not be resized or
  // destroyed while the chunk is in use.
  entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                  static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
  if (!entry.chunk) {
    Log::Error("Audio: cannot prepare clip \"" + clip->Name() + "\": " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = entry.chunk;
  cache_.emplace(key, std::move(entry));  // moving the vector keeps its buffer
  return chunk;
}

// A finished channel keeps its source until Tick or a reuse clears it, hence the second test.
// Mix_Playing stays true for a paused channel, so pausing does not end a sound.
bool MixerAudioDevice::Live(int channel) const {
  return channels_[channel].source != 0 && Mix_Playing(channel);
}

// Returns the first idle channel, else doubles the pool (32, 64, 128, 256) and returns the first
// new index, which is the old count. The mixer and channels_ grow together so that their indices
// keep matching.
int MixerAudioDevice::FreeChannel() {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (!Mix_Playing(ch)) return ch;
  }
  int count = static_cast<int>(channels_.size());
  if (count >= kMaxChannels) return -1;
  int grown = std::min(count * 2, kMaxChannels);
  Mix_AllocateChannels(grown);
  channels_.resize(grown);
  return count;
}

void MixerAudioDevice::SetChannelMix(int channel, float gain, float pan) {
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Balance: the far side drops to 30% at full pan.
  float p = std::clamp(pan, -1.0f, 1.0f) * 0.7f;
  // Pan 0.5 gives p = 0.35, so left is round(255 * 0.65) = 166 and right stays 255; a negative pan
  // lowers the right side instead.
  auto left = static_cast<Uint8>(std::lround(255.0f * (1.0f - std::max(p, 0.0f))));
  auto right = static_cast<Uint8>(std::lround(255.0f * (1.0f + std::min(p, 0.0f))));
  Mix_SetPanning(channel, left, right);
}

int MixerAudioDevice::StartChannel(SourceId id, const AudioClipPtr& clip, float pitch, bool loop,
                                   bool main, float scale, AudioMix mix) {
  Mix_Chunk* chunk = ChunkFor(clip, pitch);
  if (!chunk) return -1;
  int ch = FreeChannel();
  if (ch < 0) {
    if (!warnedFull_) Log::Warning("Audio: all channels busy, sounds are being dropped");
    warnedFull_ = true;
    return -1;
  }
  channels_[ch] = Channel{id, main, scale, clip};
  // While paused, the channel starts at gain 0 so that nothing is heard if the mixer runs between
  // Mix_PlayChannel and Mix_Pause. The real mix is set once the channel is paused.
  SetChannelMix(ch, Paused() ? 0.0f : mix.gain * scale, mix.pan);
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    channels_[ch] = Channel{};
    return -1;
  }
  if (Paused()) {
    Mix_Pause(ch);
    SetChannelMix(ch, mix.gain * scale, mix.pan);
  }
  return ch;
}

void MixerAudioDevice::StartMain(SourceId id, const AudioClipPtr& clip, float pitch, bool loop,
                                 AudioMix mix) {
  // A source has one main sound, so a new one replaces it; its one-shots play on.
  StopMain(id);
  StartChannel(id, clip, pitch, loop, true, 1.0f, mix);
}

void MixerAudioDevice::StartOneShot(SourceId id, const AudioClipPtr& clip, float pitch,
                                    float volumeScale, AudioMix mix) {
  StartChannel(id, clip, pitch, false, false, volumeScale, mix);
}

void MixerAudioDevice::StopMain(SourceId id) {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (channels_[ch].source == id && channels_[ch].main) {
      Mix_HaltChannel(ch);
      // Clearing the entry also drops its clip reference, without which the cached chunk could not
      // expire.
      channels_[ch] = Channel{};
    }
  }
}

void MixerAudioDevice::StopAll(SourceId id) {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (channels_[ch].source == id) {
      Mix_HaltChannel(ch);
      channels_[ch] = Channel{};
    }
  }
}

bool MixerAudioDevice::MainPlaying(SourceId id) const {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (channels_[ch].source == id && channels_[ch].main && Live(ch)) return true;
  }
  return false;
}

bool MixerAudioDevice::Sounding(SourceId id) const {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    if (channels_[ch].source == id && Live(ch)) return true;
  }
  return false;
}

void MixerAudioDevice::ApplyMix(SourceId id, AudioMix mix) {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    // The one-shot's own factor is applied again on each change: gain 0.5 with scale 0.4 gives
    // 0.2.
    if (channels_[ch].source == id && Live(ch)) SetChannelMix(ch, mix.gain * channels_[ch].scale, mix.pan);
  }
}

void MixerAudioDevice::ApplyPause(bool paused) {
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void MixerAudioDevice::Tick(double) {
  for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
    // This pass comes first because a clip held only by a finished channel expires here, in time
    // for the loop below to free its chunk in the same call.
    if (channels_[ch].source != 0 && !Mix_Playing(ch)) channels_[ch] = Channel{};
  }
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.clip.expired()) {
      // The chunk goes before the entry, since erasing the entry destroys the samples it points
      // at.
      Mix_FreeChunk(it->second.chunk);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fw
