#pragma once
// AudioSource: a component that plays clips from its object's position.
//
// Fields (scene data): clip (an asset path: a WAV or OGG file under the asset folder,
// or "synth/<Name>" for a sound the game makes itself, see SoundSynth), volume 0..1,
// pitch, loop, playOnAwake, spatialBlend (0 = 2D, 1 = fully 3D), minDistance and
// maxDistance of the roll-off. Changes to clip, pitch and loop take effect at the
// next Play; volume and position follow every frame.
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace fw {

class AudioSource : public Behaviour {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 50.0f;

  // Plays `clip` from the start, cutting off what this source was playing.
  void Play();
  // Plays `other` over whatever is playing, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& other, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;
  // A one-shot at a world position, on a source of its own.
  static void PlayClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position, float volume = 1.0f);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Visit(Archive& a) override;

 private:
  void Sync();
  std::optional<AudioVoice> voice_;
};

// AudioListener: where sounds are heard from (usually on the camera). The last one
// enabled wins.
class AudioListener : public Behaviour {
 public:
  void LateUpdate() override;
};

}  // namespace fw
