/*
 * Builds clips from sample vectors or file bytes. Load reads a file and passes its bytes to
 * Decode, which picks the WAV or Ogg decoder by the first four bytes. FromInt16 and FromFloat
 * check the format with Valid, then fill just one of the two sample vectors. Failure is a null
 * clip, with the reason logged or handed to the caller.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"
#include "engine/core/AssetFile.h"
#include "engine/log/Log.h"

namespace fw {
namespace {

uint64_t NextSerial() {
  // Atomic, so clips built on different threads still get distinct numbers. Counting starts at 1,
  // which leaves 0 for a clip without a serial.
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

bool AudioClip::Valid(const std::string& name, int sampleRate, int channels, size_t count) {
  std::string why;
  // The channel test has to come before the modulo, which would divide by zero for 0 channels.
  // Five samples in stereo are a partial frame; zero samples pass as an empty clip.
  if (sampleRate < 1000 || sampleRate > 192000) why = "sample rate " + std::to_string(sampleRate) + " Hz";
  else if (channels != 1 && channels != 2) why = std::to_string(channels) + " channels";
  else if (count % static_cast<size_t>(channels) != 0) why = "a partial frame";
  if (why.empty()) return true;
  Log::Error("Audio: clip \"" + name + "\" rejected: " + why);
  return false;
}

AudioClipPtr AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                  std::vector<int16_t> interleaved) {
  if (!Valid(name, sampleRate, channels, interleaved.size())) return nullptr;
  auto* clip = new AudioClip();
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate;
  clip->channels_ = channels;
  clip->format_ = Format::Int16;
  // The size must be read before the move below empties the vector. Six stereo samples make 3
  // frames.
  clip->frames_ = interleaved.size() / channels;
  clip->int16_ = std::move(interleaved);
  clip->serial_ = NextSerial();
  return AudioClipPtr(clip);
}

AudioClipPtr AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                  std::vector<float> interleaved) {
  if (!Valid(name, sampleRate, channels, interleaved.size())) return nullptr;
  auto* clip = new AudioClip();
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate;
  clip->channels_ = channels;
  clip->format_ = Format::Float32;
  clip->frames_ = interleaved.size() / channels;
  clip->float_ = std::move(interleaved);
  clip->serial_ = NextSerial();
  return AudioClipPtr(clip);
}

AudioClipPtr AudioClip::Decode(std::span<const uint8_t> bytes, std::string name,
                               std::string* error, SoundLimits limits) {
  std::string why;
  AudioClipPtr clip;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    clip = WavFile::Decode(bytes, std::move(name), &why, limits);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    clip = OggFile::Decode(bytes, std::move(name), &why, limits);
  } else {
    why = bytes.empty() ? "the file is empty" : "neither a WAV nor an Ogg Vorbis file";
  }
  // Written only on failure, so a successful decode leaves the caller's string as it was.
  if (!clip && error) *error = why;
  return clip;
}

AudioClipPtr AudioClip::Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!AssetFile::Read(path, bytes, error)) {
    Log::Error("Audio: cannot open sound file \"" + path + "\": " + error);
    return nullptr;
  }
  AudioClipPtr clip = Decode(bytes, std::filesystem::path(path).stem().string(), &error);
  if (!clip) Log::Error("Audio: cannot load sound file \"" + path + "\": " + error);
  return clip;
}

float AudioClip::Sample(size_t frame, int channel) const {
  // Channels alternate within a frame: in stereo, frame 3, channel 1 is element 7. For int16,
  // -32768 maps to exactly -1 and 32767 to just under 1.
  size_t i = frame * channels_ + channel;
  if (format_ == Format::Int16) return int16_[i] / 32768.0f;
  return float_[i];
}

// Uses the same int16 scale as Sample, so the two agree. An empty clip gives 0.
float AudioClip::Peak() const {
  float peak = 0.0f;
  if (format_ == Format::Int16) {
    for (int16_t s : int16_) peak = std::max(peak, std::abs(s / 32768.0f));
  } else {
    for (float s : float_) peak = std::max(peak, std::abs(s));
  }
  return peak;
}

}  // namespace fw
