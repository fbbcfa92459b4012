#pragma once
// NPCBrain: the mind of one NPC, on the soldier's root object.
//
// Each frame it looks for the nearest hostile it can see, runs the state rule (Next)
// and acts: hunts through its NavAgent, stops and faces its target in range, searches
// where the target was last seen, goes to noises, patrols its waypoints, follows the
// player. Hit while fighting, it runs for cover (FindCover: a spot behind a nearby
// static collider or at a cover point that its target cannot see), stays there for
// `coverTime` while the spot hides it, then hunts or attacks again. It takes its
// place in the scene's NPC registry when it first runs (Start, once the whole scene
// exists) and leaves the registry, and the spawner that made it, when destroyed; it
// knows its faction (1 is the player's side, any other is hostile to it) and, when
// `followOnUse`, follows the player on the player's use command (CommandNPC) and
// walks where the player orders (MoveTo) through its NavAgent.
//
//   {"type": "NPCBrain", "fields": {"faction": 1, "followOnUse": true}}
//
// The damage rules may turn it on an attacker (`damaged`, with `target`, `targetNPC`
// and `targetEyeHeight` set): that target comes before any nearer hostile while it
// lives and is in sight.
//
// Deaths (the game's damage component) call LeaveRegistry() at once, so a corpse is
// never listed as live and reads dead to the aim ray; calling it again is harmless.
// Main thread only.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "kit/IAimTarget.h"

namespace fw {

class GameObject;
class NavAgent;
class NPCSpawner;

class NPCBrain : public Behaviour, public IAimTarget {
 public:
  static constexpr int kPlayerFaction = 1;

  // What the NPC is doing. Alerted: going to look at a noise or a hit from an unseen
  // attacker; Search: going to where the target was last seen, for `searchTime`;
  // TakeCover: going to, or waiting at, a spot its target cannot see.
  enum class State { Idle = 0, Patrol = 1, Alerted = 2, Hunt = 3, Attack = 4, Search = 5, Follow = 6, TakeCover = 7 };

  // What one frame found, for the state rule.
  struct Percept {
    bool seesTarget = false;     // a hostile target in sight (cone, range, clear line)
    bool inAttackRange = false;  // ... and within attackRange
    bool heard = false;          // a shot or explosion within hearing range this frame
    bool damaged = false;        // hit just now by an attacker it cannot see
    float lostFor = 0;           // seconds since the target was last seen
    float searchTime = 5;
    bool followPlayer = false;
    bool hasWaypoints = false;
    bool underFire = false;     // hit just now, whoever shot
    bool coverFound = false;    // a spot hidden from the target is held (or was just found)
    bool reachedCover = false;  // ... and the NPC stands on it
    bool coverHides = true;     // ... and it still hides the NPC from its target
    float coverFor = 0;         // seconds since it went for the spot
    float inCoverFor = 0;       // seconds since it reached the spot (0 before)
    float coverTime = 4;
  };
  // The state rule: hit while fighting (or with the target in sight) with a cover spot
  // found, it takes cover and keeps to it until it has waited `coverTime` there, the
  // spot stops hiding it, or the way there takes `coverTime` (then the rules below
  // pick up again). A hostile in sight is hunted and, in range, attacked; a noise or a
  // hit from an unseen attacker alerts; losing sight searches where it was last seen,
  // and an alert looks, until `searchTime` passes; allies following the player follow
  // when they see no enemy; otherwise patrol with waypoints, else idle.
  static State Next(State current, const Percept& p);

  int faction = 2;
  // Allies (faction 1) with this set follow the player on use.
  bool followOnUse = false;
  // Following the player now.
  bool followPlayer = false;
  // The spawner that made this NPC (set by the spawner; empty for placed NPCs).
  Ref<NPCSpawner> spawner;
  // The agent it walks with (found on its object when not set).
  Ref<NavAgent> agent;
  // Senses and targets (the damage rules read and write these too).
  Ref<GameObject> target;     // what it fights: the player, or another NPC's object
  Ref<NPCBrain> targetNPC;    // the brain of `target` when it is an NPC
  float targetEyeHeight = 1.6f;
  float eyeHeight = 1.6f;
  bool damaged = false;       // turned on an attacker
  bool huntPlayer = false;    // hunts the player wherever it is (spawned attackers)
  bool playerAttacked = false;
  bool ignoreFriendlyFire = false;
  float attackedTime = -100.0f;
  bool playerIsBehind = false;  // the player stands behind it (backstabs)
  float sightRange = 30.0f;
  float fieldOfView = 120.0f;  // degrees, the whole cone
  float hearingRange = 25.0f;
  float attackRange = 18.0f;
  float searchTime = 5.0f;
  float turnSpeed = 360.0f;    // degrees per second while facing its target
  LayerMask sightMask = LayerMask::Of(0) | LayerMask::Of(8) | LayerMask::Of(13);
  std::vector<Ref<GameObject>> waypoints;
  State state = State::Idle;

  // Cover: whether it runs for cover when hit while fighting; the scene's cover points
  // (empty objects where a soldier is hidden from one side); how far it looks for a
  // spot; which colliders can shelter it (static ones only: no rigid body, or a
  // kinematic one); how high above the spot's ground the line from the target must be
  // blocked; seconds it waits in cover; seconds before it takes cover again.
  bool takeCover = true;
  std::vector<Ref<GameObject>> coverPoints;
  float coverRadius = 12.0f;
  LayerMask coverMask = LayerMask::Of(0);
  float coverHeight = 1.0f;
  float coverTime = 4.0f;
  float coverCooldown = 6.0f;

  // A noise (shot, explosion) at `point`: every live brain within its hearing range
  // times `loudness` of it is alerted and goes to look (a gun is 1, a blast louder).
  static void HearNoise(const glm::vec3& point, float loudness = 1.0f);
  // The nearest spot within `coverRadius` that the eyes at `threatEye` cannot see
  // (`coverHeight` above it, and 0.3 m to either side, is behind something in
  // `coverMask`): behind a static collider on the side away from the threat, or a
  // cover point; on walkable ground when the scene has a navigation grid. False when
  // none. A search costs a sphere overlap and up to three rays per candidate (at most
  // 24 colliders), so the brain runs one only when hit.
  bool FindCover(const glm::vec3& threatEye, glm::vec3* spot) const;
  // Whether `coverHeight` above `spot` is hidden from `threatEye`.
  bool Hides(const glm::vec3& threatEye, const glm::vec3& spot) const;
  // Whether this NPC sees `other` now: within sightRange, inside the cone and with the
  // first thing on the line from its eyes to `otherEyeHeight` above `other` belonging
  // to `other` (or nothing at all).
  bool CanSee(const GameObject& other, float otherEyeHeight) const;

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
  void Update() override;
  void OnDestroy() override;
  void Visit(Archive& a) override;
  static void RegisterMethods(MethodTable& m);

 private:
  // Picks the nearest hostile it can see (the player or another NPC); null when none.
  GameObject* FindTarget(Ref<NPCBrain>* npc, float* eye) const;
  void Act(float dt);
  void Face(const glm::vec3& point, float dt);
  bool left_ = false;
  Ref<GameObject> player_;
  glm::vec3 lastSeen_{0.0f};
  float lastSeenTime_ = -100.0f;
  bool heard_ = false;
  glm::vec3 noiseAt_{0.0f};
  size_t waypoint_ = 0;
  float repathAt_ = 0.0f;
  // Cover: the spot held, when it went for it and reached it, when it may search again.
  bool hasCover_ = false;
  glm::vec3 coverSpot_{0.0f};
  float coverSince_ = 0.0f;
  float coverReachedAt_ = -1.0f;
  float coverReadyAt_ = 0.0f;
};

}  // namespace fw
