#pragma once
// Lifecycle: the engine's steps that run component callbacks in their documented
// order (Component.h). Internal to the object model.
#include <vector>

namespace fw {

class Component;
class GameObject;

class Lifecycle {
 public:
  // Objects that just became active in a live scene: Awake on every component of all
  // of them (in order), then OnEnable on every enabled one.
  static void Activate(const std::vector<GameObject*>& objects);
  // A single component that became enabled (or was added) on an active object.
  static void AwakeAndEnable(Component* c);
  static void Enable(Component* c);
  static void Disable(Component* c);
  // OnDisable for every live component below `root`, and routines stopped.
  static void Deactivate(const std::vector<GameObject*>& objects);
  // OnDestroy for every component that ran Awake, then detach and delete.
  static void DestroyObject(GameObject* obj);
  static void DestroyComponent(Component* c);
  static bool InLiveScene(const GameObject* obj);
};

}  // namespace fw
