#pragma once
// EnemySpawnHandler: shares the level's kill target out among the mission's NPC
// spawners, puts the player at a random start point, and answers the kit's spawners
// where each new NPC appears (fw::INPCPlacement). One per mission scene.
//
// Start (once, before any spawner's first frame: every Start of a frame runs before
// its Updates): the level (MissionLevel: GameManager's current level by position,
// or, for a scene started directly without GameManager, the first campaign level of
// this scene); split(levelTarget, 3); `Player` moved to a random entry of
// `PlayerSpawnPoints` (position only, the rotation stays) and activated. Without a
// level the shares are skipped (logged), and the player is still placed.
//
// Scene fields: NPCSpawners (three or more; the first three take the shares, every
// one serves as a place), PlayerSpawnPoints (one or more), Player (the player's root
// object, usually inactive in the file). A scene short of any of them does not load.
// Main thread only.
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kit/INPCPlacement.h"
#include "kit/npc/NPCSpawner.h"

class EnemySpawnHandler : public fw::Behaviour, public fw::INPCPlacement {
 public:
  static fw::Ref<EnemySpawnHandler> Instance;
  // Spawners that take a share of the target.
  static constexpr int kSharedSpawners = 3;

  std::vector<fw::Ref<fw::NPCSpawner>> NPCSpawners;
  std::vector<fw::Ref<fw::GameObject>> PlayerSpawnPoints;
  fw::Ref<fw::GameObject> Player;

  void Awake() override;
  void Start() override;
  void Visit(fw::Archive& a) override;
  SceneFieldProblem CheckSceneFields() const override;

  // Shares `x` NPCs out among the first `n` spawners by writing their NPCCount:
  // q = x / n each, and one more for each of the last x mod n of them, so the counts
  // add up to x. With x < n it logs "Error" (error log) and leaves the counts as they
  // are. Spawners past the end of the list (or gone) are skipped.
  void split(int x, int n);
  // The transform of a spawner drawn uniformly from all of NPCSpawners, anew at every
  // call; null when the list is empty or the drawn spawner is gone (the asking
  // spawner then uses its own place).
  fw::Transform* GetSpawnTransform() override;
};
