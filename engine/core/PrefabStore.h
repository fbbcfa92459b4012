#pragma once
// PrefabStore: prefab files loaded once per engine as templates for Instantiate.
// Templates live in a scene that never runs, so they get no callbacks.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/EngineService.h"

namespace fw {

class GameObject;
class Scene;

class PrefabStore : public EngineService {
 public:
  PrefabStore();
  ~PrefabStore() override;
  int Order() const override { return ServiceOrder::kPrefabs; }
  // The template of the prefab file at `assetPath`; throws DataError when the file
  // is missing or broken.
  GameObject* Get(const std::string& assetPath);
  // Prefab files loaded so far (templates are kept for the engine's life).
  size_t TemplateCount() const { return loaded_.size(); }
  // The templates' scene (never live): every object of every loaded prefab.
  const Scene& Templates() const { return *scene_; }

 private:
  std::unique_ptr<Scene> scene_;
  std::map<std::string, GameObject*> loaded_;
  std::set<std::string> loading_;
};

}  // namespace fw
