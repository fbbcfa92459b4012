#include "game/player/MinimapObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "game/player/MinimapSystem.h"

FW_COMPONENT(MinimapObject);

void MinimapObject::OnEnable() {
  MinimapSystem* map = MinimapSystem::Instance();
  registered_ = map != nullptr;
  if (map) map->RegisterMMObject(this);
}

void MinimapObject::OnDisable() {
  if (!registered_) return;  // there was no map to register with
  registered_ = false;
  MinimapSystem* map = MinimapSystem::Instance();
  if (!map) {
    fw::Log::Info("MinimapObject '" + name() + "': no minimap system to unregister from");
    return;
  }
  map->UnRegisterMMObject(this);
}

void MinimapObject::OnDestroy() {
  // Only the cached system: a scene being torn down is not searched again.
  if (MinimapSystem* map = MinimapSystem::m_instance.Get()) map->ForgetMMObject(this);
}

void MinimapObject::Visit(fw::Archive& a) { a("m_config", m_config); }
