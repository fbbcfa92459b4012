/*
 * Keeps a duplicate-free list of NPCs and gives access to the registry through a cached static
 * lookup. Awake and OnDestroy count the registries, and Find relies on that count to skip the
 * scene search at zero. Register and Unregister edit the list that MoveFolowingNpcs walks.
 */
#include "kit/npc/NPCRegistry.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "kit/npc/NPCBrain.h"

namespace fw {

FW_COMPONENT(NPCRegistry);

namespace {
// Room for a crowded mission without growing during play.
constexpr size_t kReserved = 128;
}  // namespace

Ref<NPCRegistry> NPCRegistry::found_;
int NPCRegistry::made_ = 0;

NPCRegistry* NPCRegistry::Find() {
  if (made_ <= 0) return nullptr;
  // The remembered registry is accepted only if its object passes all three tests; otherwise the
  // search below replaces it, possibly with null.
  if (NPCRegistry* r = found_.Get()) {
    const GameObject* g = r->gameObject();
    if (g->activeInHierarchy() && !g->IsPendingDestroy() && g->name() == kObjectName) return r;
  }
  GameObject* g = GameObject::Find(kObjectName);
  found_ = g ? g->GetComponent<NPCRegistry>() : nullptr;
  return found_.Get();
}

void NPCRegistry::Awake() {
  ++made_;
  Npcs.reserve(kReserved);
}

void NPCRegistry::OnDestroy() { --made_; }

void NPCRegistry::Register(NPCBrain* npc) {
  if (!npc || Contains(npc)) return;
  Npcs.push_back(npc);
}

void NPCRegistry::Unregister(NPCBrain* npc) {
  auto it = std::find(Npcs.begin(), Npcs.end(), npc);
  // Erasing shifts later entries down, which keeps registration order where a swap with the last
  // would not.
  if (it != Npcs.end()) Npcs.erase(it);
  enemyDied = true;
}

bool NPCRegistry::Contains(const NPCBrain* npc) const {
  return std::find(Npcs.begin(), Npcs.end(), npc) != Npcs.end();
}

void NPCRegistry::MoveFolowingNpcs(const glm::vec3& point) {
  // This walks the list itself, so a MoveTo that registered or unregistered an NPC could
  // invalidate the loop.
  for (NPCBrain* npc : Npcs)
    if (npc->followPlayer) npc->MoveTo(point);
}

void NPCRegistry::Visit(Archive& a) { a("enemyDied", enemyDied); }

}  // namespace fw
