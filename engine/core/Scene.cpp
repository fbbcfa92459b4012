/*
 * Owns game objects in a vector where each object remembers its slot, so Release needs no search.
 * Releasing leaves a null hole, which keeps other slots valid until Compact closes the gaps in
 * order.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace fw {

Scene::~Scene() {
  // Objects still here were never live or the engine is shutting down: delete
  // children before parents without callbacks.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& g : objects_)
    if (g && !g->Parent()) roots.push_back(g.get());
  return roots;
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) {
  obj->scene_ = this;
  obj->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  std::unique_ptr<GameObject> out;
  if (obj->sceneSlot_ < objects_.size() && objects_[obj->sceneSlot_].get() == obj) {
    out = std::move(objects_[obj->sceneSlot_]);
    ++holes_;
  }
  obj->scene_ = nullptr;
  // Compacts when holes are many and over half the slots: 65 holes trigger it at 129 slots, but
  // not at 130.
  if (holes_ > 64 && holes_ * 2 > objects_.size()) Compact();
  return out;
}

void Scene::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    objects_[r]->sceneSlot_ = w;
    if (w != r) objects_[w] = std::move(objects_[r]);
    ++w;
  }
  objects_.resize(w);
  holes_ = 0;
}

}  // namespace fw
