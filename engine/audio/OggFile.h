#pragma once
// OggFile: decodes an Ogg Vorbis image into an Int16 clip without an audio device,
// the whole stream at once, with Debian's libvorbisfile (hardened and fuzzed
// upstream). SDL2_mixer is not involved.
//
// The stream's channels, rate and length are read from its headers and checked
// against the limits before any sample memory is taken; the decoded length is checked
// again while decoding, since a hostile file may claim less than it holds.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace fw {

class OggFile {
 public:
  // Null with `error` filled when the image is not a single mono or stereo Vorbis
  // stream within `limits`.
  static AudioClipPtr Decode(std::span<const uint8_t> bytes, std::string name, std::string* error,
                             SoundLimits limits = {});
};

}  // namespace fw
