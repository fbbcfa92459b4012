/*
 * Writes each message to the engine log as one line that names the context's class. Callers reach
 * the logger through instance(), which tries the remembered manager, then the loaded scenes, then
 * a detached object, so it has a reference to return in every case.
 */
#include "game/sdk/LumoLogsManager.h"

#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

FW_COMPONENT(LumoLogsManager);

namespace {

fw::Ref<LumoLogsManager> g_instance;

std::string ClassName(const fw::Object* context) {
  if (!context) return "null";
  const std::string name = fw::detail::Demangle(typeid(*context).name());
  // Cuts after the last "::", so "fw::GameObject" becomes "GameObject"; a name without one is kept
  // whole.
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

LumoLogsManager& LumoLogsManager::instance() {
  if (LumoLogsManager* live = g_instance.Get()) return *live;
  if (fw::Engine::HasCurrent()) {
    if (auto* found = fw::GameObject::FindObjectOfType<LumoLogsManager>()) {
      g_instance = found;
      fw::GameObject::DontDestroyOnLoad(found->gameObject());
      return *found;
    }
  }
  // Outside any scene: only its log functions are used, which touch no state.
  static LumoLogsManager detached;
  // The detached object is not stored in g_instance, so later calls still search for a scene's
  // manager.
  return detached;
}

std::string LumoLogsManager::FormatLine(const fw::Object* context, const std::string& text) {
  return "LumoLogsManager: " + ClassName(context) + ": " + text;
}

void LumoLogsManager::DebugLog(const fw::Object* context, const std::string& logstring) const {
  fw::Log::Info(FormatLine(context, logstring));
}

void LumoLogsManager::DebugLogError(const fw::Object* context, const std::string& logsstring) const {
  fw::Log::Error(FormatLine(context, logsstring));
}
