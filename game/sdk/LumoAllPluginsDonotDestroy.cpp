/*
 * Gives other code one cached component whose scene object outlives scene loads; Start marks the
 * object even when nobody has called instance().
 */
#include "game/sdk/LumoAllPluginsDonotDestroy.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

FW_COMPONENT(LumoAllPluginsDonotDestroy);

namespace {
fw::Ref<LumoAllPluginsDonotDestroy> g_instance;
}

LumoAllPluginsDonotDestroy* LumoAllPluginsDonotDestroy::instance() {
  if (LumoAllPluginsDonotDestroy* live = g_instance.Get()) return live;
  // Without an engine the search is not tried and nothing is cached, so a later call can still
  // succeed.
  if (!fw::Engine::HasCurrent()) return nullptr;
  auto* found = fw::GameObject::FindObjectOfType<LumoAllPluginsDonotDestroy>();
  if (found) {
    g_instance = found;
    fw::GameObject::DontDestroyOnLoad(found->gameObject());
  }
  return found;
}

void LumoAllPluginsDonotDestroy::Start() { fw::GameObject::DontDestroyOnLoad(gameObject()); }

void LumoAllPluginsDonotDestroy::Visit(fw::Archive& a) { a("_domianNameURL", _domianNameURL); }
