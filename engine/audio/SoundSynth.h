#pragma once
// SoundSynth: the game's own sounds, generated in code: interface blips, result
// stingers, gameplay effects, weapon sounds and three looping music beds.
//
// Every clip is mono Int16 at 22050 Hz, normalised to a peak of about -2 dB (music
// -3 dB), and the same bytes on every run (noise comes from a generator seeded by the
// name). Music beds ("MainMenu", "Gameplay", "LevelSelection") are 8 seconds long and
// loop seamlessly: notes crossing the end wrap round to the start.
// Cost: each Make renders afresh, up to a few ms per effect and 15-20 ms per music bed (all
// 25 in about 60 ms);
// callers keep the clips they use.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace fw {

class SoundSynth {
 public:
  static constexpr int kSampleRate = 22050;

  // The clip called `name` (named so), or null for a name not in Names().
  static AudioClipPtr Make(std::string_view name);
  // Every name Make knows, effects first, then music, then weapon sounds.
  static const std::vector<std::string>& Names();
  // True for the looping music beds.
  static bool IsMusic(std::string_view name);
};

}  // namespace fw
