#pragma once
// GameObject: a named node of a scene with a Transform and components.
//
// Objects are owned by their scene: create them with GameObject::Create (or a scene
// file, or Instantiate) and end them with Object::Destroy. An object added to a live
// scene while active runs Awake and OnEnable of its components at once, and Start
// before their first Update.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace fw {

class Scene;

class GameObject final : public Object {
 public:
  // Creates an object in `parent`'s scene, or in the active scene as a root.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Layers are 0 to 31; others are clamped with a warning.
  void set_layer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Components ------------------------------------------------------------------
  // Null (with a warning) on an object pending destruction.
  template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(TypeInfoOf<T>())); }
  Component* AddComponent(const TypeInfo& type);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Messages by method name (see MethodTable). A message nobody offers is dropped.
  void SendMessage(const std::string& method) const { Send(method, nullptr); }
  template <class Arg> void SendMessage(const std::string& method, const Arg& arg) const {
    std::any a(arg);
    Send(method, &a);
  }
  // Also sends to every parent up to the root.
  void SendMessageUpwards(const std::string& method) const;
  template <class Arg> void SendMessageUpwards(const std::string& method, const Arg& arg) const {
    std::any a(arg);
    for (const GameObject* g = this; g; g = g->Parent()) g->Send(method, &a);
  }
  void Send(const std::string& method, const std::any* arg) const;

  // Finding ---------------------------------------------------------------------
  // First active object with that name in the loaded scenes, or a path "a/b/c" from a
  // root; null when absent.
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  template <class T> static T* FindObjectOfType(bool includeInactive = false);
  template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  // Path from the scene root, "Canvas/Home/Play".
  std::string Path() const;

  // Copying ---------------------------------------------------------------------
  // A deep copy of `original` with its children and components, field to field through
  // each component's Visit; references inside the copied hierarchy point at the copies,
  // others stay. The original is not touched. The copy keeps the
  // original's active flag: a copy of an inactive template starts inactive and runs
  // Awake only when activated. Without a parent it is a root of the active scene.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent = nullptr);

  // Moves the object's whole hierarchy (from its root down) to the scene that
  // survives scene loads. Re-parenting under another object later moves it to that
  // object's scene.
  static void DontDestroyOnLoad(GameObject* obj);

  GameObject* Parent() const;
  // Every component of the object and its descendants, depth first.
  template <class F> void ForEachInHierarchy(F&& f, bool includeInactive = true);

 protected:
  void DestroyNow() override;

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class SceneLoader;
  friend class Lifecycle;
  friend class Component;
  explicit GameObject(std::string name);
  // Instantiate: the copy, placed at the pose (world space) when given, before it runs
  // any callback.
  static GameObject* Copy(const GameObject* original, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation);
  // Recomputes activeInHierarchy below this object and runs enable/disable steps.
  void UpdateActiveState();
  // Hands this object and everything below it to `to` (no callbacks run).
  void MoveHierarchyTo(Scene* to);

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  size_t sceneSlot_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

// Template definitions -------------------------------------------------------------

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children()) {
    auto sub = child->gameObject()->template GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->Parent())
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& f, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  f(this);
  // Copy: the callback may change the children.
  auto children = transform_->children();
  for (Transform* child : children) child->gameObject()->ForEachInHierarchy(f, includeInactive);
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class Arg> void Component::SendMessage(const std::string& method, const Arg& arg) const {
  gameObject_->SendMessage(method, arg);
}

}  // namespace fw

#include "engine/core/SceneManager.h"

namespace fw {
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  SceneManager::ForEachObject([&](GameObject* g) {
    if (found || (!includeInactive && !g->activeInHierarchy())) return;
    found = g->GetComponent<T>();
  });
  return found;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  SceneManager::ForEachObject([&](GameObject* g) {
    if (!includeInactive && !g->activeInHierarchy()) return;
    for (T* t : g->GetComponents<T>()) out.push_back(t);
  });
  return out;
}
}  // namespace fw
