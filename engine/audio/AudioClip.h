#pragma once
// AudioClip: one sound's PCM samples in memory, interleaved, mono or stereo, int16 or
// 32-bit float, at its own sample rate. Immutable once built; shared between sources
// as AudioClipPtr, so a clip lives as long as anything (a source, a playing channel,
// a cache) holds it.
//
// Loading never needs an audio device: WAV (PCM 8/16/24/32-bit, float 32/64) and Ogg
// Vorbis are decoded here. A missing or broken file logs an error naming the path and
// gives a null clip, which every player treats as silence.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The longest sound a decode accepts. Checked from the file's header before sample
// memory is taken (a WAV's data size, an Ogg stream's length) and again while decoding.
struct SoundLimits {
  double maxSeconds = 600.0;

  uint64_t MaxFrames(int sampleRate) const { return static_cast<uint64_t>(maxSeconds * sampleRate); }
  std::string TooLong(uint64_t frames, int sampleRate) const {
    return "the sound is " + std::to_string(frames / static_cast<uint64_t>(sampleRate)) +
           " s long, longer than the limit of " + std::to_string(static_cast<long>(maxSeconds)) + " s";
  }
};

class AudioClip {
 public:
  enum class Format { Int16, Float32 };

  // `interleaved` holds frames × channels samples. Null (with an error logged) when the
  // rate is outside 1000..192000 Hz, channels is not 1 or 2, or the sample count is not
  // a whole number of frames. Float samples are expected in -1..1.
  static AudioClipPtr FromInt16(std::string name, int sampleRate, int channels,
                                std::vector<int16_t> interleaved);
  static AudioClipPtr FromFloat(std::string name, int sampleRate, int channels,
                                std::vector<float> interleaved);

  // Reads a WAV or Ogg Vorbis file (recognised by its content, not its extension). The
  // clip is named after the file name without folder and extension. A path that is not
  // a regular file (a folder, "", a device) or is larger than AssetFile::kMaxBytes is
  // a missing sound: an error entry and null, never an exception.
  static AudioClipPtr Load(const std::string& path);
  // Decodes a WAV or Ogg Vorbis image. Null with `error` filled when it is not one, or
  // is longer than `limits`.
  static AudioClipPtr Decode(std::span<const uint8_t> bytes, std::string name,
                             std::string* error, SoundLimits limits = {});

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  Format SampleFormat() const { return format_; }
  size_t FrameCount() const { return frames_; }
  // Length in seconds at pitch 1.
  double Length() const { return static_cast<double>(frames_) / sampleRate_; }

  // One sample as a float in -1..1; frame < FrameCount(), channel < Channels().
  float Sample(size_t frame, int channel) const;
  // The raw samples; only the one matching SampleFormat() is filled.
  const std::vector<int16_t>& Int16Samples() const { return int16_; }
  const std::vector<float>& FloatSamples() const { return float_; }
  // Largest absolute sample (0..1 for well-formed data). Costs one pass over the data.
  float Peak() const;
  // Unique per clip object for the process; keys caches that must not confuse a freed
  // clip with a new one at the same address.
  uint64_t Serial() const { return serial_; }

 private:
  AudioClip() = default;
  static bool Valid(const std::string& name, int sampleRate, int channels, size_t count);

  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 0;
  Format format_ = Format::Int16;
  size_t frames_ = 0;
  std::vector<int16_t> int16_;
  std::vector<float> float_;
  uint64_t serial_ = 0;
};

}  // namespace fw
