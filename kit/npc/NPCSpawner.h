#pragma once
// NPCSpawner: makes copies of an NPC template by count, cap, delay and switches.
//
//   {"type": "NPCSpawner", "fields": {"NPCPrefab": {"prefab": "prefabs/EnemySoldier.json"},
//     "NPCCount": 4, "spawnDelay": 3, "maxActiveNPCs": 2}}
//
// Once per frame (Update) it spawns one NPC when all of these hold: not
// `pauseSpawning`; fewer live NPCs of its own than `maxActiveNPCs`; `spawnDelay`
// seconds of game time since its last spawn (the first spawn waits for nothing); and,
// unless `unlimitedSpawning`, fewer spawned so far than `NPCCount`. The game may
// overwrite `NPCCount` before the spawner's first frame (the mission shares its kill
// target out this way).
//
// Placement: the scene's INPCPlacement answers the place (position, rotation) and the
// spawner writes that place's object name to the log. Without an answer the NPC
// appears at the spawner itself, and the spawner says so once.
//
// A spawned NPC's brain knows its spawner (NPCBrain::spawner); its death or
// destruction calls UnregisterSpawnedNPC, which frees its place under the cap.
//
// Bad input (scene files): no template, a template without an NPCBrain on its root, or
// a negative count, delay or cap stops the load with the file and JSON path.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class GameObject;
class NPCBrain;

class NPCSpawner : public Behaviour {
 public:
  // How many NPCs to spawn in all (unless unlimited); written by the game.
  int NPCCount = 1;
  Ref<GameObject> NPCPrefab;
  // Seconds of game time between two spawns.
  float spawnDelay = 2.0f;
  // At most this many of its NPCs alive at once.
  int maxActiveNPCs = 4;
  bool unlimitedSpawning = false;
  bool pauseSpawning = false;

  // Its NPCs alive now (spawned and not yet unregistered).
  int activeNPCs() const { return static_cast<int>(live_.size()); }
  // NPCs spawned since the scene started.
  int spawnedNPCs() const { return spawned_; }

  // Whether the rules allow a spawn in this frame.
  bool CanSpawn() const;
  // Spawns one NPC now, whatever the rules say; returns its object (null without a
  // template).
  GameObject* Spawn();
  // A spawned NPC leaves (death or destruction); an NPC it does not hold is ignored.
  void UnregisterSpawnedNPC(NPCBrain* npc);

  void Awake() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  std::vector<NPCBrain*> live_;
  int spawned_ = 0;
  float lastSpawnTime_ = 0.0f;
  bool hasSpawned_ = false;
  bool toldOwnPlace_ = false;
};

}  // namespace fw
