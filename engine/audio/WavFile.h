#pragma once
// WavFile: reads and writes RIFF/WAVE images without an audio device.
//
// Reads PCM 8, 16, 24 and 32-bit and IEEE float 32 and 64-bit, mono or stereo, plain
// or extensible format headers. 8 and 16-bit data give an Int16 clip, the rest Float32.
// Writes Int16 clips as 16-bit PCM and Float32 clips as 32-bit float.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace fw {

class WavFile {
 public:
  // Null with `error` filled (what is wrong, in words) when the image is not a WAV file
  // this reader understands or its data is longer than `limits` (checked from the
  // header, before sample memory is taken).
  static AudioClipPtr Decode(std::span<const uint8_t> bytes, std::string name, std::string* error,
                             SoundLimits limits = {});
  static std::vector<uint8_t> Encode(const AudioClip& clip);
  // Writes Encode(clip) to `path` (its folder must exist). False, with an error logged
  // naming the path, when the file cannot be written.
  static bool Write(const AudioClip& clip, const std::string& path);
};

// Writes `clip` as a WAV file at `path`, for listening to generated sounds. False (and
// an error logged) when the clip is null or the file cannot be written.
bool WriteWav(const AudioClipPtr& clip, const std::string& path);

}  // namespace fw
