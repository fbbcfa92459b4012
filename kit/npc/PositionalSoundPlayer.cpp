/*
 * Plays a clip from a throwaway object and schedules that object's destruction, so callers have
 * nothing to clean up.
 */
#include "kit/npc/PositionalSoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace fw {

namespace {
// A pitch near 0 would keep the object for ever.
constexpr float kMinPitch = 0.05f;
}  // namespace

AudioSource* PositionalSoundPlayer::Play(const AudioClipPtr& clip, const glm::vec3& position,
                                         const Settings& settings) {
  if (!clip) return nullptr;
  GameObject* g = GameObject::Create("One shot audio");
  g->transform()->set_position(position);
  auto* source = g->AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = std::clamp(settings.volume, 0.0f, 1.0f);
  source->spatialBlend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
  source->pitch = settings.pitch;
  source->minDistance = settings.minDistance;
  // Keeps the range from inverting: a minDistance of 10 with a maxDistance of 5 gives 10 for both.
  source->maxDistance = std::max(settings.maxDistance, settings.minDistance);
  source->Play();
  // The absolute value keeps the lifetime positive for a negative pitch. A 2-second clip at pitch
  // 0.5 lives 4 seconds; at pitch 0 the floor makes it 40.
  const float pitch = std::max(std::abs(settings.pitch), kMinPitch);
  Object::Destroy(g, static_cast<float>(clip->Length()) / pitch);
  return source;
}

}  // namespace fw
