/*
 * Derives an episode's hint text and completion share from its fields on each call.
 */
#include "game/core/Episode.h"

std::string Episode::UnLockInfoString() const {
  return "Complete Episode " + std::to_string(unlockEpisode) + " Level " + std::to_string(unlockLevel);
}

float Episode::PercentageCompleted() const {
  // Without this, zero levels would give 0/0, a NaN.
  if (levels.empty()) return 0.0f;
  int completed = 0;
  for (const Level& level : levels) {
    if (level.isCompleted) ++completed;
  }
  return static_cast<float>(completed) / static_cast<float>(levels.size());
}
