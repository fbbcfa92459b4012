#include "kit/npc/NPCBrain.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/nav/NavAgent.h"
#include "kit/npc/NPCRegistry.h"
#include "kit/npc/NPCSpawner.h"

namespace fw {

FW_COMPONENT(NPCBrain);

void NPCBrain::Awake() {
  if (!agent) agent = GetComponent<NavAgent>();
}

void NPCBrain::Start() {
  if (NPCRegistry* r = NPCRegistry::Find()) r->Register(this);
}

void NPCBrain::CommandNPC() {
  if (!IsFriendly() || !followOnUse) return;
  followPlayer = !followPlayer;
  hasCommandedPoint = false;
  if (!followPlayer && agent) agent->ResetPath();
}

void NPCBrain::MoveTo(const glm::vec3& point) {
  commandedPoint = point;
  hasCommandedPoint = true;
  if (agent) agent->SetDestination(point);
}

void NPCBrain::LeaveRegistry() {
  if (left_) return;
  left_ = true;
  if (NPCRegistry* r = NPCRegistry::Find()) r->Unregister(this);
  if (spawner) spawner->UnregisterSpawnedNPC(this);
}

void NPCBrain::OnDestroy() {
  // A brain destroyed alive (its object removed without a death) leaves quietly: the
  // list must never hold a destroyed brain. The spawner's count is freed too.
  if (left_) return;
  left_ = true;
  if (NPCRegistry* r = NPCRegistry::Find()) {
    if (r->Contains(this)) r->Unregister(this);
  }
  if (spawner) spawner->UnregisterSpawnedNPC(this);
}

void NPCBrain::Visit(Archive& a) {
  a("faction", faction);
  a("followOnUse", followOnUse);
  a("followPlayer", followPlayer);
  a("spawner", spawner);
  a("agent", agent);
}

void NPCBrain::RegisterMethods(MethodTable& m) { m.Add("CommandNPC", &NPCBrain::CommandNPC); }

}  // namespace fw
