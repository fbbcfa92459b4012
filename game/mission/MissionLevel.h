#pragma once
// MissionLevel: the level a mission scene plays, for the mission's rules (the
// objective tracker's target and time limit, the spawn handler's shares).
//
// From the campaign (the map, "Next", "Retry") it is GameManager's current level, by
// position: episodes[currentEpisode.Id].levels[currentLevel.Id]. A mission scene
// started directly (`ferrowind --scene 2`: the menu scene never ran, so there is no
// GameManager) plays the first level of the built-in campaign whose levelSceneIndex
// is the active scene's build index (1-1 for the first arena, 2-1 for the second...):
// the campaign list GameManager carries in the menu scene, read from that scene's file
// (about 5 ms, at the first direct start). Nothing is recorded for such a start (no
// GameManager saves it).
//
// Main thread only.
#include <vector>

#include "game/core/Episode.h"
#include "game/core/Level.h"

class MissionLevel {
 public:
  MissionLevel() = delete;

  enum class Source {
    Campaign,  // GameManager's current level
    Direct,    // no GameManager: the first campaign level of this scene
    None,      // GameManager's positions name no level, or the campaign has none here
  };
  struct Lookup {
    const Level* level = nullptr;  // valid until the next scene load
    Source source = Source::None;
    int episode = -1, index = -1;  // positions of `level` in the campaign
  };

  static Lookup Current();

  // The campaign list of the menu scene's GameManager as its file holds it; empty (and
  // an error logged) when the file cannot be read. Kept until the menu scene's file
  // (asset folder, build settings) changes; a failed read is tried again next time.
  // The reference stays valid until the next call.
  static const std::vector<Episode>& BuiltInCampaign();
};
