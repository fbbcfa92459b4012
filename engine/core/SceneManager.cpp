/*
 * Turns scene names into build indexes and hands every load to the running engine as a pending
 * request, so nothing is swapped inside the call. Lookups read the scene list from the build
 * settings afresh, where a scene's position is its build index.
 */
#include "engine/core/SceneManager.h"

#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace fw {
namespace {
const std::vector<std::string>& Scenes() { return BuildSettings::Get().scenes(); }
}  // namespace

void SceneManager::LoadScene(int buildIndex) { Engine::Current().PendSceneLoad(buildIndex); }

void SceneManager::LoadScene(const std::string& sceneName) {
  const auto& scenes = Scenes();
  for (size_t i = 0; i < scenes.size(); ++i) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept. The cut below is at the
    // first dot, so "scenes/Shop.v2.json" matches "Shop"; the first match in build order wins.
    std::string n = scenes[i].substr(scenes[i].find_last_of('/') + 1);
    n = n.substr(0, n.find('.'));
    if (n == sceneName) {
      LoadScene(static_cast<int>(i));
      return;
    }
  }
  Log::Error("No scene named " + sceneName + " in build.json");
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Scenes().size()); }

std::string SceneManager::ScenePath(int buildIndex) {
  const auto& scenes = Scenes();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return {};
  return scenes[static_cast<size_t>(buildIndex)];
}

void SceneManager::ForEachObject(const std::function<void(GameObject*)>& fn) {
  Engine& e = Engine::Current();
  for (Scene* s : {e.activeScene(), e.keptScene()}) {
    const auto& objs = s->objects();
    // Indexing with the size read again each pass keeps the walk valid if fn makes the list grow.
    for (size_t i = 0; i < objs.size(); ++i)
      if (objs[i] && !objs[i]->IsPendingDestroy()) fn(objs[i].get());
  }
}

}  // namespace fw
