#pragma once
// SceneLoader: builds game objects from scene and prefab files.
//
// A file is {"objects": [ object, ... ]} (a prefab: {"object": object}); an object is
//   {"name": "Player", "tag": "Player", "layer": 8 or "Player", "active": true,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z]},
//    "components": [{"type": "Walker", "enabled": true, "fields": {...}}],
//    "children": [ object, ... ]}
// Every key is optional except "name". Object references in fields are paths from a
// root of the same file ("Canvas/Home/Play"), {"prefab": "prefabs/X.json"} for a
// prefab, or null. The whole file is built and checked before anything is handed to
// the scene; errors throw DataError.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {

class GameObject;
class Scene;
class Transform;

class SceneLoader {
 public:
  // Builds the file's objects into `scene` (which must not be live yet).
  static void BuildScene(Scene& scene, const nlohmann::json& doc, const std::string& file);
  // Builds a prefab's single object into `scene`; returns it.
  static GameObject* BuildPrefab(Scene& scene, const nlohmann::json& doc, const std::string& file);

 private:
  struct PendingFields;
  static void Build(Scene& scene, const nlohmann::json& objects, const std::string& file, const std::string& path,
                    std::vector<GameObject*>* rootsOut);
  static GameObject* BuildObject(const nlohmann::json& j, const std::string& file, const std::string& path,
                                 std::vector<std::unique_ptr<GameObject>>& out, std::vector<PendingFields>& pending,
                                 Transform* parent);
};

}  // namespace fw
