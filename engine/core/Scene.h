#pragma once
// Scene: owns its game objects. The engine has the active scene (loaded by build
// index) and the scene of objects kept across loads ("DontDestroyOnLoad").
#include <memory>
#include <string>
#include <vector>

namespace fw {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Root objects in order (file order, then creation order).
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object, in creation order; destroyed objects leave null slots.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // A live scene runs the lifecycle; a scene being built by the loader is not live.
  bool isLive() const { return live_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneLoader;
  friend class Lifecycle;
  void Adopt(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> Release(GameObject* obj);
  void Compact();

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  size_t holes_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace fw
