#pragma once
// NPCRegistry: the live NPCs of a scene, on the scene object named "NPC Manager".
//
// Brains register themselves when they first run and leave when destroyed; a death
// unregisters its NPC at once (the corpse is no longer a live NPC). The player's
// target assist walks `Npcs` every frame and clears its lock while `enemyDied` is set,
// then clears the flag itself: every Unregister sets it, so a kill always releases the
// lock for one frame.
//
// `Npcs` keeps registration order; it holds raw pointers because every brain leaves
// the list in its OnDestroy. The list's storage is reserved up front so a steady
// frame's register/unregister pairs do not allocate. Main thread only.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class NPCBrain;

class NPCRegistry : public Behaviour {
 public:
  // The name of the scene object that carries the registry.
  static constexpr const char* kObjectName = "NPC Manager";

  std::vector<NPCBrain*> Npcs;
  // Set by every Unregister; cleared by the reader (the target assist).
  bool enemyDied = false;

  // The registry of the loaded scenes (on the active object named "NPC Manager"); null
  // when there is none. The registry found is remembered, so every brain may ask each
  // frame: the scene is searched again only when it is gone, renamed or inactive, and
  // not at all while no registry exists (scenes without NPCs).
  static NPCRegistry* Find();

  // Adds `npc` once; registering it again changes nothing.
  void Register(NPCBrain* npc);
  // Removes `npc` when listed, and sets `enemyDied` either way.
  void Unregister(NPCBrain* npc);
  bool Contains(const NPCBrain* npc) const;
  // Sends every registered NPC that follows the player to `point` (the player's move
  // command; NPCBrain::MoveTo).
  void MoveFolowingNpcs(const glm::vec3& point);

  void Awake() override;
  void OnDestroy() override;
  void Visit(Archive& a) override;

 private:
  static Ref<NPCRegistry> found_;
  static int made_;  // registries awake and not yet destroyed
};

}  // namespace fw
