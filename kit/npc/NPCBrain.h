#pragma once
// NPCBrain: the mind of one NPC, on the soldier's root object.
//
// What it does now: it takes its place in the scene's NPC registry when it first runs
// (Start, once the whole scene exists) and leaves the registry, and the spawner that
// made it, when destroyed; it knows its faction (1 is the player's side, any other is
// hostile to it) and, when `followOnUse`, follows the player on the player's use
// command (CommandNPC) and walks where the player orders (MoveTo) through its
// NavAgent.
//
//   {"type": "NPCBrain", "fields": {"faction": 1, "followOnUse": true}}
//
// Deaths (the game's damage component) call LeaveRegistry() at once, so a corpse is
// never listed as live and reads dead to the aim ray; calling it again is harmless.
// Main thread only.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/IAimTarget.h"

namespace fw {

class NavAgent;
class NPCSpawner;

class NPCBrain : public Behaviour, public IAimTarget {
 public:
  static constexpr int kPlayerFaction = 1;

  int faction = 2;
  // Allies (faction 1) with this set follow the player on use.
  bool followOnUse = false;
  // Following the player now.
  bool followPlayer = false;
  // The spawner that made this NPC (set by the spawner; empty for placed NPCs).
  Ref<NPCSpawner> spawner;
  // The agent it walks with (found on its object when not set).
  Ref<NavAgent> agent;
  // The last point the player ordered it to, and whether there is one.
  glm::vec3 commandedPoint{0.0f};
  bool hasCommandedPoint = false;

  // True for NPCs on the player's side.
  bool IsFriendly() const { return faction == kPlayerFaction; }
  // Whether `other` is an enemy of this NPC (factions differ).
  bool IsHostileTo(const NPCBrain& other) const { return other.faction != faction; }

  // The player's use command: an ally that follows on use starts following, or, when
  // it follows already, stays where it is. Others ignore it.
  void CommandNPC();
  // The player's move order for a following NPC: walk to `point`.
  void MoveTo(const glm::vec3& point);
  // The NPC's death: leaves the registry and its spawner (each unregisters once) and
  // reports dead from then on.
  void LeaveRegistry();

  int Faction() const override { return faction; }
  bool IsDead() const override { return left_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Visit(Archive& a) override;
  static void RegisterMethods(MethodTable& m);

 private:
  bool left_ = false;
};

}  // namespace fw
