#include "engine/core/SceneManager.h"

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace fw {
namespace {
struct BuildSettings {
  std::string root;  // asset root these were read from
  std::vector<std::string> scenes;
};

const BuildSettings& Settings() {
  static BuildSettings s;
  if (s.root != Assets::Root()) {
    s = BuildSettings{Assets::Root(), {}};
    Json doc = Assets::ReadJson("build.json");
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
      throw DataError("build.json", "/scenes", "an array of scene paths");
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
      if (!doc["scenes"][i].is_string())
        throw DataError("build.json", "/scenes/" + std::to_string(i), "a scene path");
      s.scenes.push_back(doc["scenes"][i].get<std::string>());
    }
    if (doc.contains("layers")) {
      std::vector<std::string> names;
      for (auto& l : doc["layers"]) names.push_back(l.is_string() ? l.get<std::string>() : "");
      LayerMask::SetNames(names);
    }
  }
  return s;
}
}  // namespace

void SceneManager::LoadScene(int buildIndex) { Engine::Current().PendSceneLoad(buildIndex); }

void SceneManager::LoadScene(const std::string& sceneName) {
  const auto& scenes = Settings().scenes;
  for (size_t i = 0; i < scenes.size(); ++i) {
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

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Settings().scenes.size()); }

std::string SceneManager::ScenePath(int buildIndex) {
  const auto& scenes = Settings().scenes;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return {};
  return scenes[static_cast<size_t>(buildIndex)];
}

void SceneManager::ForEachObject(const std::function<void(GameObject*)>& fn) {
  Engine& e = Engine::Current();
  for (Scene* s : {e.activeScene(), e.keptScene()}) {
    const auto& objs = s->objects();
    for (size_t i = 0; i < objs.size(); ++i)
      if (objs[i] && !objs[i]->IsPendingDestroy()) fn(objs[i].get());
  }
}

}  // namespace fw
