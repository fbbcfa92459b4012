#pragma once
// OggFile: decodes an Ogg Vorbis image into an Int16 clip without an audio device.
// Decodes the whole stream at once. Needs only stb_vorbis.h (libstb-dev), whose
// decoder is compiled into OggFile.cpp; SDL2_mixer is not involved.
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace fw {

class OggFile {
 public:
  // Null with `error` filled when the image is not a mono or stereo Vorbis stream.
  static AudioClipPtr Decode(std::span<const uint8_t> bytes, std::string name, std::string* error);
};

}  // namespace fw
