// Feeds arbitrary bytes to the sound decoders (WAV and Ogg Vorbis, told apart by
// content). It must never crash, and what it accepts must be a mono or stereo clip
// no longer than the limit it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Short, so that a stream claiming minutes of sound is refused rather than decoded.
  const fw::SoundLimits limits{10.0};
  std::string error;
  fw::AudioClipPtr clip = fw::AudioClip::Decode(std::span<const uint8_t>(data, size), "fuzz", &error, limits);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (clip->Channels() != 1 && clip->Channels() != 2) std::abort();
  if (clip->FrameCount() > limits.MaxFrames(clip->SampleRate())) std::abort();
  if (clip->FrameCount() > 0 && !(clip->Peak() <= 1.0f || clip->SampleFormat() == fw::AudioClip::Format::Float32))
    std::abort();
  return 0;
}
