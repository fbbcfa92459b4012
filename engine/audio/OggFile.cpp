#include "engine/audio/OggFile.h"

#include <climits>
#include <cstdlib>
#include <vector>

// The decoder's implementation is compiled into this file only.
#include <stb_vorbis.h>

namespace fw {

AudioClipPtr OggFile::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("file too large");
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels,
                                        &rate, &output);
  if (frames < 0 || !output) {
    std::free(output);
    return fail("not a readable Ogg Vorbis stream");
  }
  if (channels != 1 && channels != 2) {
    std::free(output);
    return fail(std::to_string(channels) + " channels (only mono and stereo)");
  }
  std::vector<int16_t> samples(output, output + static_cast<size_t>(frames) * channels);
  std::free(output);
  return AudioClip::FromInt16(std::move(name), rate, channels, std::move(samples));
}

}  // namespace fw
