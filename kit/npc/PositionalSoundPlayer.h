#pragma once
// PositionalSoundPlayer: a one-shot sound at a point in the world, with the settings
// the NPC and hit sounds need (volume, spatial blend, pitch, roll-off distances).
//
// Play makes an object "One shot audio" at `position` with an AudioSource set up and
// playing, and destroys it once the clip has played (its length over the pitch, in
// game time). A null clip plays nothing and makes nothing. The sound does not follow
// anything: a corpse that sinks leaves its death cry where it fell.
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"

namespace fw {

class AudioSource;

class PositionalSoundPlayer {
 public:
  struct Settings {
    float volume = 1.0f;
    float spatialBlend = 1.0f;
    float pitch = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
  };
  // The source it made, or null without a clip.
  static AudioSource* Play(const AudioClipPtr& clip, const glm::vec3& position, const Settings& settings);
};

}  // namespace fw
