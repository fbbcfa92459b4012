/*
 * Runs component callbacks for activation, deactivation and destruction, using the flags on each
 * component to record how far it has got. A flag is changed before its callback runs, so a nested
 * call from inside the callback does not repeat it. Callbacks may destroy objects or siblings, so
 * the loops walk snapshots of weak references and test them again at each step.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScratchList.h"

namespace fw {

namespace {
// The object's components as weak references: a callback may add components or
// destroy a sibling at once while the caller walks them.
void Snapshot(const GameObject* g, std::vector<Ref<Component>>& comps) {
  for (auto& c : g->components()) comps.emplace_back(c.get());
}
}  // namespace

bool Lifecycle::InLiveScene(const GameObject* obj) { return obj->scene_ && obj->scene_->isLive(); }

void Lifecycle::Activate(const std::vector<GameObject*>& objects) {
  ScratchList<Ref<GameObject>> guardList;
  std::vector<Ref<GameObject>>& guards = *guardList;
  // Taken before the first callback, because the raw pointers in `objects` cannot show which
  // objects have died since.
  guards.assign(objects.begin(), objects.end());
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* g = objects[i];
    if (!guards[i]) continue;  // destroyed at once by an earlier Awake
    ScratchList<Ref<Component>> comps;
    Snapshot(g, *comps);
    for (auto& ref : *comps) {
      Component* c = ref.Get();
      // The guard is tested first, as g may dangle. The test repeats per component because an
      // Awake can deactivate or destroy its own object.
      if (!guards[i] || !g->activeInHierarchy_ || g->pendingDestroy_) break;
      if (!c || c->awoken_ || c->pendingDestroy_) continue;
      c->awoken_ = true;
      c->Awake();
    }
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* g = objects[i];
    if (!guards[i]) continue;
    ScratchList<Ref<Component>> comps;
    Snapshot(g, *comps);
    for (auto& ref : *comps) {
      Component* c = ref.Get();
      if (!guards[i] || !g->activeInHierarchy_ || g->pendingDestroy_) break;
      // Skips components a nested call already enabled (live_) and those added since the first
      // pass that have not had Awake.
      if (c && c->awoken_ && c->enabled_ && !c->live_ && !c->pendingDestroy_) Enable(c);
    }
  }
}

void Lifecycle::AwakeAndEnable(Component* c) {
  GameObject* g = c->gameObject_;
  if (!g->activeInHierarchy_ || !InLiveScene(g) || c->pendingDestroy_) return;
  Ref<Component> guard(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have destroyed c, so guard comes first; while c lives, the object that owns it does
  // too, and g can be read.
  if (guard && c->enabled_ && !c->live_ && !c->pendingDestroy_ && g->activeInHierarchy_) Enable(c);
}

void Lifecycle::Enable(Component* c) {
  c->live_ = true;
  Engine& e = Engine::Current();
  e.RegisterFrameCalls(c);
  // Start is queued once per component: enabling again after it started, or while it waits, adds
  // nothing.
  if (!c->started_ && !c->pendingStart_) e.QueueStart(c);
  c->OnEnable();
}

void Lifecycle::Disable(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  Engine::Current().UnregisterFrameCalls(c);
  c->OnDisable();
}


void Lifecycle::Deactivate(const std::vector<GameObject*>& objects) {
  Engine& e = Engine::Current();
  for (GameObject* g : objects) {
    Ref<GameObject> guard(g);
    ScratchList<Ref<Component>> comps;
    Snapshot(g, *comps);
    for (auto& ref : *comps)
      if (Component* c = ref.Get()) Disable(c);
    if (guard) e.StopRoutinesOf(g);
  }
}

void Lifecycle::DestroyObject(GameObject* obj) {
  // Collect the hierarchy depth first; mark all of it.
  std::vector<GameObject*> all;
  obj->ForEachInHierarchy([&](GameObject* g) { all.push_back(g); });
  // Marked before any callback, so that Activate and AwakeAndEnable refuse these objects if a
  // callback tries to bring them back.
  for (GameObject* g : all) {
    g->pendingDestroy_ = true;
    for (auto& c : g->components_) c->pendingDestroy_ = true;
  }
  // All OnDisable calls of the hierarchy come before its first OnDestroy.
  Deactivate(all);
  Engine& e = Engine::Current();
  for (GameObject* g : all) {
    ScratchList<Ref<Component>> comps;
    Snapshot(g, *comps);
    for (auto& ref : *comps) {
      Component* c = ref.Get();
      if (!c) continue;  // destroyed at once by a sibling's OnDestroy
      e.CancelInvokes(c, nullptr);
      e.StopRoutines(c);
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  }
  // Detach the root, then delete leaves first.
  if (obj->transform_->parent_) {
    auto& siblings = obj->transform_->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), obj->transform_), siblings.end());
    obj->transform_->parent_ = nullptr;
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* g = *it;
    // The children were deleted earlier in this reverse walk, so these pointers are stale.
    g->transform_->children_.clear();
    if (g->scene_) {
      g->scene_->Release(g);  // deletes g
    } else {
      delete g;
    }
  }
}

void Lifecycle::DestroyComponent(Component* c) {
  GameObject* g = c->gameObject_;
  c->pendingDestroy_ = true;
  Disable(c);
  Engine& e = Engine::Current();
  e.CancelInvokes(c, nullptr);
  e.StopRoutines(c);
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  // Erasing the owning pointer deletes c, so this must come last.
  auto& comps = g->components_;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; }), comps.end());
}

}  // namespace fw
