#pragma once
// SceneLoader: builds game objects from scene and prefab files.
//
// A file is {"objects": [ object, ... ]} (a prefab: {"object": object}); an object is
//   {"name": "Player", "tag": "Player", "layer": 8 or "Player", "active": true,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z]},
//    "components": [{"type": "Walker", "enabled": true, "fields": {...}}],
//    "children": [ object, ... ]}
// Every key is optional except "name". An object may instead place a prefab:
//   {"prefab": "prefabs/ui/Shop.json", "name": "Shop", "active": false, "transform": {...}}
// (only name, tag, layer, active and transform may be given; they override the prefab
// root's). References inside a placed prefab are paths from the prefab's root, as in
// the prefab file. Object references in fields are paths from a
// root of the same file ("Canvas/Home/Play"), {"prefab": "prefabs/X.json"} for a
// prefab, or null. The whole file is built and checked before anything is handed to
// the scene; errors throw DataError.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {

class GameObject;
class ObjectResolver;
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
  static GameObject* PlacePrefab(const nlohmann::json& j, const std::string& file, const std::string& path,
                                 std::vector<std::unique_ptr<GameObject>>& out, std::vector<PendingFields>& pending,
                                 Transform* parent);
  static void Build(Scene& scene, const nlohmann::json& objects, const std::string& file, const std::string& path,
                    std::vector<GameObject*>* rootsOut);
  static GameObject* BuildObject(const nlohmann::json& j, const std::string& file, const std::string& path,
                                 std::vector<std::unique_ptr<GameObject>>& out, std::vector<PendingFields>& pending,
                                 Transform* parent, const std::shared_ptr<ObjectResolver>& scope);
  // JSON of placed prefabs, kept while their fields are read.
  static inline std::vector<std::shared_ptr<nlohmann::json>> keptDocs_;
  static inline int buildDepth_ = 0;
};

}  // namespace fw
