#pragma once
// SceneManager: loading scenes by build index (assets/build.json) and walking the
// loaded objects.
//
// LoadScene takes effect at the end of the frame: the new file is read first (a
// broken file leaves the running scene as it is and is reported), then the old
// scene's objects are disabled and destroyed (kept objects stay), then the new
// scene's objects run Awake in file order, then OnEnable, and Start before their
// first Update.
#include <functional>
#include <string>

namespace fw {

class Scene;
class GameObject;

class SceneManager {
 public:
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& sceneName);
  static Scene* GetActiveScene();
  // Both read assets/build.json (BuildSettings) and throw DataError when it is broken.
  static int sceneCountInBuildSettings();
  // Scene file path (relative to the asset folder) of a build index; empty if none.
  static std::string ScenePath(int buildIndex);
  // Every object of the active scene, then of the kept scene, in creation order.
  static void ForEachObject(const std::function<void(GameObject*)>& fn);
};

}  // namespace fw
