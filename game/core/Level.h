#pragma once
// Level: one mission of the campaign, a plain record filled from scene data and
// from the stored campaign ("GState"). `Id` always equals the level's position in
// its episode's `levels` list; every lookup goes by that position.
#include <cstdint>

struct Level {
  int Id = 0;               // position in the episode's `levels`, from 0
  int levelTarget = 0;      // enemy kills that win the mission
  int levelSceneIndex = 0;  // build index of the mission scene
  bool isUnlocked = false;  // may be started from the campaign map
  bool isCompleted = false; // has been won at least once
  int64_t time = 0;         // the mission's time limit, in seconds

  bool operator==(const Level&) const = default;

  // The field list for scene loading and copies, in declaration order.
  template <class A>
  void Visit(A& a) {
    a("Id", Id);
    a("levelTarget", levelTarget);
    a("levelSceneIndex", levelSceneIndex);
    a("isUnlocked", isUnlocked);
    a("isCompleted", isCompleted);
    a("time", time);
  }
};
