#pragma once
// Episode: a group of levels shown as one cell of the campaign map, a plain record
// filled from scene data and from the stored campaign ("GState"). `Id` always
// equals the episode's position in the campaign list.
#include <string>
#include <vector>

#include "game/core/Level.h"

struct Episode {
  int Id = 0;             // position in the campaign list, from 0
  int unlockEpisode = 0;  // episode number shown in the locked episode's hint text
  int unlockLevel = 0;    // level number shown in the locked episode's hint text
  bool isUnlocked = false;
  int currentLevel = 0;   // position in `levels` of the episode's current level
  std::vector<Level> levels;  // in play order

  bool operator==(const Episode&) const = default;

  // "Complete Episode {unlockEpisode} Level {unlockLevel}"; display text only.
  std::string UnLockInfoString() const;
  // Completed levels divided by all levels, single precision, from 0 to 1.
  // An episode without levels gives 0. Cost: one pass over `levels`.
  float PercentageCompleted() const;

  // The field list for scene loading and copies, in declaration order.
  template <class A>
  void Visit(A& a) {
    a("Id", Id);
    a("unlockEpisode", unlockEpisode);
    a("unlockLevel", unlockLevel);
    a("isUnlocked", isUnlocked);
    a("currentLevel", currentLevel);
    a("levels", levels);
  }
};
