#pragma once
// INPCPlacement: where the kit's NPC spawners place a new NPC. The game's mission
// component implements it (one per mission scene); a spawner finds it with
// GameObject::FindObjectOfType<INPCPlacement>() each time it spawns.
//
// GetSpawnTransform() answers the object whose position and rotation the new NPC
// takes, and whose name the spawner writes to the log; null means "no answer", and the
// spawner then uses its own place. Every call may answer anew (the game draws a random
// place). Main thread only; the spawner does not keep the answer past the call.

namespace fw {

class Transform;

class INPCPlacement {
 public:
  virtual ~INPCPlacement() = default;

  virtual Transform* GetSpawnTransform() = 0;
};

}  // namespace fw
