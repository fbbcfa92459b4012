#pragma once
// SceneLoader: builds game objects from scene and prefab files.
//
// A file is {"objects": [ object, ... ]} (a prefab: {"object": object}); an object is
//   {"name": "Player", "tag": "Player", "layer": 8 or "Player", "active": true,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z]},
//    "components": [{"type": "Walker", "enabled": true, "fields": {...}}],
//    "children": [ object, ... ]}
// Every key is optional except "name". An object may instead place a prefab:
//   {"prefab": "prefabs/ui/Shop.json", "name": "Shop", "active": false, "transform": {...},
//    "components": [{"type": "Spawner", "path": "North", "enabled": true, "fields": {"count": 3}}],
//    "children": [ object, ... ]}
// name, tag, layer, active and transform override the prefab root's; each entry of
// "components" overrides fields (and the enabled flag) of the first component of that
// type on the prefab's object at "path" (a path from the prefab's root; the root
// itself without one), checked like every field and read after the prefab's own;
// an entry with "add": true instead adds a new component of that type there (after the
// object's own components, with its fields read like a prefab component's); one with
// "remove": true (and nothing else but type and path) takes that component off the
// placed copy, as if the prefab had never had it (to swap a prefab's stand-in for the
// component that replaces it: remove one, add the other);
// "children" are added under the prefab's root after its own children. References
// written inside the prefab file are paths from the prefab's root; those written in
// the placement (overrides, extra children) are paths from this file's roots, where
// the placed prefab goes by its placed name. Object references in fields are paths
// from a root of the same file ("Canvas/Home/Play"), {"prefab": "prefabs/X.json"} for a
// prefab, or null. The whole file is built and checked before anything is handed to
// the scene; errors throw DataError. A scene file's components are then asked what
// they miss (Component::CheckSceneFields), still before anything goes live.
//
// Bounds (a clear error, before going deeper): files nested at most kMaxJsonDepth
// JSON levels, objects nested at most kMaxObjectDepth deep, prefabs placed inside each other at most kMaxPrefabNesting deep, and at most
// kMaxObjects objects built by one load; errors inside placed prefabs name the chain of
// files that placed them.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {

class GameObject;
class ObjectResolver;
class Scene;
class Transform;
class Component;
struct TypeInfo;

class SceneLoader {
 public:
  static constexpr int kMaxObjectDepth = 64;
  static constexpr int kMaxPrefabNesting = 16;
  static constexpr size_t kMaxObjects = 50000;
  // JSON levels of one scene or prefab file: room for objects kMaxObjectDepth deep
  // (two levels each) and their fields. Checked before anything walks the document.
  static constexpr int kMaxJsonDepth = 2 * kMaxObjectDepth + 32;

  // Builds the file's objects into `scene` (which must not be live yet).
  static void BuildScene(Scene& scene, const nlohmann::json& doc, const std::string& file);
  // Builds a prefab's single object into `scene`; returns it.
  static GameObject* BuildPrefab(Scene& scene, const nlohmann::json& doc, const std::string& file);

 private:
  struct PendingFields;
  struct Context;
  // `checkSceneFields`: a scene file, whose components' CheckSceneFields are asked
  // once every field is read.
  static void Build(Scene& scene, const nlohmann::json& objects, const std::string& file, const std::string& path,
                    std::vector<GameObject*>* rootsOut, bool checkSceneFields = false);
  static GameObject* BuildObject(const nlohmann::json& j, const std::string& file, const std::string& path,
                                 Context& cx, Transform* parent, const std::shared_ptr<ObjectResolver>& scope);
  static void BuildChildren(const nlohmann::json& kids, const std::string& file, const std::string& path, Context& cx,
                            GameObject* parent, const std::shared_ptr<ObjectResolver>& scope);
  // Asks each component of a scene file what it misses; throws DataError naming the
  // scene, the object and the field.
  static void CheckSceneFields(const std::vector<PendingFields>& pending, const std::string& file);
  // A new component of `info`'s type appended to `on` (not awake; fields not read yet).
  static Component* CreateComponent(GameObject* on, const TypeInfo* info);
  static GameObject* PlacePrefab(const nlohmann::json& j, const std::string& file, const std::string& path,
                                 Context& cx, Transform* parent, const std::shared_ptr<ObjectResolver>& scope);
  // JSON of placed prefabs, kept while their fields are read.
  static inline std::vector<std::shared_ptr<nlohmann::json>> keptDocs_;
  static inline int buildDepth_ = 0;
};

}  // namespace fw
