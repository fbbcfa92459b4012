/*
 * Each Update asks CanSpawn and, on a yes, calls Spawn, which instantiates the template at a
 * chosen place and records the copy. The running total and last spawn time change on every spawn,
 * while the live list takes only copies with a brain on the root. UnregisterSpawnedNPC shrinks
 * that list, which reopens room under the cap without lowering the total.
 */
#include "kit/npc/NPCSpawner.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "kit/INPCPlacement.h"
#include "kit/npc/NPCBrain.h"

namespace fw {

FW_COMPONENT(NPCSpawner);

// A negative cap would become a huge size_t, so it is raised to 0 before the cast.
void NPCSpawner::Awake() { live_.reserve(static_cast<size_t>(std::max(maxActiveNPCs, 0))); }

bool NPCSpawner::CanSpawn() const {
  if (pauseSpawning || !NPCPrefab) return false;
  if (activeNPCs() >= maxActiveNPCs) return false;
  // With a spawnDelay of 3 and a last spawn at time 10, the answer is no until time 13.
  // hasSpawned_ is needed because lastSpawnTime_ starts at 0, which would otherwise read as a
  // spawn at time 0.
  if (hasSpawned_ && Time::time() - lastSpawnTime_ < spawnDelay) return false;
  return unlimitedSpawning || spawned_ < NPCCount;
}

void NPCSpawner::Update() {
  if (CanSpawn()) Spawn();
}

GameObject* NPCSpawner::Spawn() {
  if (!NPCPrefab) return nullptr;
  Transform* place = nullptr;
  if (auto* hook = GameObject::FindObjectOfType<INPCPlacement>()) place = hook->GetSpawnTransform();
  if (!place) {
    place = transform();
    if (!toldOwnPlace_) {
      toldOwnPlace_ = true;
      Log::Warning("NPC spawner \"" + name() + "\": no spawn place was answered; its NPCs appear at the spawner");
    }
  }
  Log::Info(place->gameObject()->name());
  GameObject* npc = GameObject::Instantiate(NPCPrefab.Get(), place->position(), place->rotation());
  ++spawned_;
  hasSpawned_ = true;
  lastSpawnTime_ = Time::time();
  if (auto* brain = npc->GetComponent<NPCBrain>()) {
    brain->spawner = this;
    live_.push_back(brain);
  }
  return npc;
}

void NPCSpawner::UnregisterSpawnedNPC(NPCBrain* npc) {
  auto it = std::find(live_.begin(), live_.end(), npc);
  if (it != live_.end()) live_.erase(it);
}

void NPCSpawner::Visit(Archive& a) {
  a("NPCCount", NPCCount);
  a("NPCPrefab", NPCPrefab);
  a("spawnDelay", spawnDelay);
  a("maxActiveNPCs", maxActiveNPCs);
  a("unlimitedSpawning", unlimitedSpawning);
  a("pauseSpawning", pauseSpawning);
  // Saving ends here; the checks below judge loaded values only.
  if (!a.loading()) return;
  auto fail = [&a](const char* key, const std::string& expected) {
    Json at;  // the archive's own node stays as the file gave it
    a.Sub(at, key).Fail(expected);
  };
  // This check has to come first, because the next one dereferences the template.
  if (!NPCPrefab) fail("NPCPrefab", "an NPC template ({\"prefab\": path})");
  if (!NPCPrefab->GetComponent<NPCBrain>()) fail("NPCPrefab", "an NPC template with an NPCBrain on its root object");
  if (NPCCount < 0) fail("NPCCount", "a count of 0 or more");
  if (spawnDelay < 0) fail("spawnDelay", "a delay of 0 seconds or more");
  if (maxActiveNPCs < 0) fail("maxActiveNPCs", "a cap of 0 or more");
}

}  // namespace fw
