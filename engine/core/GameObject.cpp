/*
 * Builds, finds, messages, copies and switches on or off the nodes of a scene. Create and Copy
 * take the same last steps: a scene adopts the object, it is linked under its parent, and
 * UpdateActiveState then runs callbacks if the scene is live. SetActive ends in that method too,
 * so activeInHierarchy_ is worked out in one place from activeSelf_ and the parent's state. Copy
 * is the longest path: it builds all objects first, then fills their fields through a resolver
 * that redirects references.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/Archive.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ScratchList.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace fw {

GameObject::GameObject(std::string name) {
  name_ = std::move(name);
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->type_ = &TypeInfoOf<Transform>();
  transform_ = t.get();
  // The Transform is component 0 of each object, and Copy relies on that index.
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Engine& e = Engine::Current();
  Scene* scene = parent ? parent->gameObject()->scene_ : e.creationScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* g = owned.get();
  scene->Adopt(std::move(owned));
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
  }
  // A new object has activeInHierarchy_ false and activeSelf_ true, so this call sees a change to
  // on when the parent is active, and that change triggers the callbacks.
  g->UpdateActiveState();
  return g;
}

void GameObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("Layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31");
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

GameObject* GameObject::Parent() const {
  return transform_->parent_ ? transform_->parent_->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveState();
}

// Flags for the whole subtree are settled before any callback runs, so a callback sees final
// states. Only objects whose effective state changes are listed: switching off a parent doesn't
// list a child that was already off by its own flag.
void GameObject::UpdateActiveState() {
  ScratchList<GameObject*> onList, offList;
  std::vector<GameObject*>& turnedOn = *onList;
  std::vector<GameObject*>& turnedOff = *offList;
  // Depth first: recompute activeInHierarchy where it changes.
  auto walk = [&](auto& self, GameObject* g, bool parentActive) -> void {
    bool now = parentActive && g->activeSelf_;
    if (now != g->activeInHierarchy_) {
      g->activeInHierarchy_ = now;
      (now ? turnedOn : turnedOff).push_back(g);
    }
    for (Transform* child : g->transform_->children_) self(self, child->gameObject(), now);
  };
  GameObject* p = Parent();
  walk(walk, this, p ? p->activeInHierarchy_ : true);
  // Outside a live scene the flags still change, but no callbacks run.
  if (!Lifecycle::InLiveScene(this)) return;
  if (!turnedOff.empty()) Lifecycle::Deactivate(turnedOff);
  if (!turnedOn.empty()) Lifecycle::Activate(turnedOn);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("Component type " + type.name + " cannot be created by name");
    return nullptr;
  }
  if (pendingDestroy_) {
    Log::Warning("Component " + type.name + " not added: " + name_ + " is being destroyed");
    return nullptr;
  }
  Component* c = type.create();
  c->gameObject_ = this;
  c->type_ = &type;
  components_.emplace_back(c);
  if (activeInHierarchy_ && Lifecycle::InLiveScene(this)) Lifecycle::AwakeAndEnable(c);
  return c;
}

void GameObject::Send(const std::string& method, const std::any* arg) const {
  if (!activeInHierarchy_) return;
  // A handler may add or destroy components, which would upset a loop over components_ itself. The
  // loop therefore goes over a snapshot of references and skips those whose component has gone.
  ScratchList<Ref<Component>> comps;
  for (auto& c : components_) comps->emplace_back(c.get());
  for (auto& ref : *comps) {
    Component* c = ref.Get();
    if (!c || !c->type_->methods) continue;
    if (const MethodTable::Call* call = c->type_->methods->Find(method)) (*call)(*c, arg);
  }
}

// An inactive object drops the message in Send, but the climb goes on, so its active ancestors
// still receive it.
void GameObject::SendMessageUpwards(const std::string& method) const {
  for (const GameObject* g = this; g; g = g->Parent()) g->Send(method, nullptr);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  GameObject* found = nullptr;
  if (nameOrPath.find('/') != std::string::npos) {
    std::string first = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string rest = nameOrPath.substr(nameOrPath.find('/') + 1);
    // "Canvas/Home/Play" looks for a root called "Canvas", then for "Home/Play" below it. A root
    // with the right name but no such active descendant doesn't end the search, so a later root of
    // the same name can still match. The visit has no early exit, hence the test of found.
    SceneManager::ForEachObject([&](GameObject* g) {
      if (found || g->Parent() || g->name() != first) return;
      if (Transform* t = g->transform()->Find(rest))
        if (t->gameObject()->activeInHierarchy()) found = t->gameObject();
    });
    return found;
  }
  SceneManager::ForEachObject([&](GameObject* g) {
    if (!found && g->activeInHierarchy() && g->name() == nameOrPath) found = g;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  SceneManager::ForEachObject([&](GameObject* g) {
    if (!found && g->activeInHierarchy() && g->tag_ == tag) found = g;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  SceneManager::ForEachObject([&](GameObject* g) {
    if (g->activeInHierarchy() && g->tag_ == tag) out.push_back(g);
  });
  return out;
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* p = Parent(); p; p = p->Parent()) path = p->name_ + "/" + path;
  return path;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  while (obj->Parent()) obj = obj->Parent();
  // Starting from the root keeps parent and children in the same scene.
  obj->MoveHierarchyTo(Engine::Current().keptScene());
}

void GameObject::MoveHierarchyTo(Scene* to) {
  if (!to || scene_ == to) return;
  ForEachInHierarchy([to](GameObject* g) {
    Scene* from = g->scene_;
    if (!from || from == to) return;
    // Ownership passes straight from one scene to the other, so the object is never destroyed on
    // the way and pointers to it stay valid.
    if (auto owned = from->Release(g)) to->Adopt(std::move(owned));
  });
}

void GameObject::DestroyNow() { Lifecycle::DestroyObject(this); }

// Instantiate -------------------------------------------------------------------

namespace {
// Maps references inside the copied hierarchy to the copies; others stay.
class CopyResolver : public ObjectResolver {
 public:
  std::unordered_map<const Object*, Object*> copies;  // original -> copy

  Object* CopyRef(Object* obj) override {
    // Null and objects outside the copied hierarchy aren't in the map, so they come back
    // unchanged.
    auto it = copies.find(obj);
    return it == copies.end() ? obj : it->second;
  }

  // The JSON form, for components whose visit names values that are not its fields.
  std::vector<Object*> targets;
  std::vector<std::shared_ptr<void>> assets;
  Json SaveRef(const Object* obj) override {
    if (!obj) return nullptr;
    // The reference is redirected while saving, so LoadRef only has to look up an index. One
    // resolver serves all components of a copy, so numbering continues: after a component that
    // saved references 0 and 1, the next starts at 2.
    targets.push_back(CopyRef(const_cast<Object*>(obj)));
    return Json{{"$ref", targets.size() - 1}};
  }
  Object* LoadRef(const Json& j, Archive&, Object* (*)(GameObject*)) override {
    return j.is_null() ? nullptr : targets.at(j["$ref"].get<size_t>());
  }
  Json SaveAsset(const std::shared_ptr<void>& asset, std::type_index) override {
    if (!asset) return nullptr;
    // Holding the pointer itself means original and copy share one asset.
    assets.push_back(asset);
    return Json{{"$asset", assets.size() - 1}};
  }
  std::shared_ptr<void> LoadAsset(const Json& j, Archive&, std::type_index) override {
    return assets.at(j["$asset"].get<size_t>());
  }
};

// Copies one component's fields through its visit.
void CopyFields(const Component* from, Component* to, CopyResolver& resolver, const std::string& name) {
  const size_t size = from->Type().size;
  if (size > 0) {
    // Casting to void pointers gives the start of each complete object, so both addresses and the
    // size describe the same layout even if Component isn't the first base.
    Archive copy(dynamic_cast<const void*>(from), dynamic_cast<void*>(to), size, &resolver);
    to->Visit(copy);
    if (copy.copiedEveryField()) return;
  }
  // When the direct copy is ruled out or misses a field, the whole component goes through JSON,
  // overwriting what was already copied.
  Json j = Json::object();
  Archive save(Archive::Mode::Save, j, &resolver, "copy of " + name, "");
  const_cast<Component*>(from)->Visit(save);
  Archive load(Archive::Mode::Load, j, &resolver, "copy of " + name, "");
  to->Visit(load);
}
}  // namespace

GameObject* GameObject::Copy(const GameObject* original, Transform* parent, const glm::vec3* position,
                             const glm::quat* rotation) {
  if (!original) return nullptr;
  Engine& e = Engine::Current();
  // The originals depth first (each parent before its children), as scene files list them.
  std::vector<const GameObject*> sources;
  std::vector<const GameObject*> stack{original};
  while (!stack.empty()) {
    const GameObject* g = stack.back();
    stack.pop_back();
    sources.push_back(g);
    const auto& kids = g->transform_->children_;
    // Pushed in reverse because the stack pops the last one first: children A, B go in as B, A and
    // come out as A, B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }

  CopyResolver resolver;
  resolver.copies.reserve(sources.size() * 3);
  std::vector<std::unique_ptr<GameObject>> built;
  built.reserve(sources.size());
  // Objects and components first, so that every reference has a target.
  for (const GameObject* src : sources) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(src->name_));
    copy->tag_ = src->tag_;
    copy->layer_ = src->layer_;
    copy->activeSelf_ = src->activeSelf_;
    resolver.copies.emplace(src, copy.get());
    copy->components_.reserve(src->components_.size());
    for (size_t i = 0; i < src->components_.size(); ++i) {
      const Component* sc = src->components_[i].get();
      Component* cc;
      if (i == 0) {
        // The constructor already made the Transform, so it is reused rather than created twice.
        cc = copy->transform_;
      } else {
        cc = sc->type_->create();
        cc->gameObject_ = copy.get();
        cc->type_ = sc->type_;
        cc->set_name(copy->name_);
        copy->components_.emplace_back(cc);
      }
      cc->enabled_ = sc->enabled_;
      resolver.copies.emplace(sc, cc);
    }
    if (src != original) {
      // The parent's copy is already in the map because sources lists parents first. The original
      // itself is skipped, as its parent lies outside the copy.
      Transform* p = static_cast<GameObject*>(resolver.copies.at(src->Parent()))->transform_;
      copy->transform_->parent_ = p;
      p->children_.push_back(copy->transform_);
    }
    // built keeps the order of sources, which lets the field pass pair objects and components by
    // index.
    built.push_back(std::move(copy));
  }
  // Fields, field to field.
  for (size_t k = 0; k < sources.size(); ++k)
    for (size_t i = 0; i < sources[k]->components_.size(); ++i)
      CopyFields(sources[k]->components_[i].get(), built[k]->components_[i].get(), resolver, original->name_);
  // Taken before the loop below empties the owning pointers in built.
  GameObject* root = built.front().get();
  Scene* scene = parent ? parent->gameObject()->scene_ : e.creationScene();
  for (auto& g : built) scene->Adopt(std::move(g));
  if (parent) {
    // Linked before the pose is set, because a world position depends on the parent.
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
  }
  // Placed before activation, so that Awake sees the pose.
  if (position) root->transform_->set_position(*position);
  if (rotation) root->transform_->set_rotation(*rotation);
  // The copies carry activeSelf_ but start with activeInHierarchy_ false, so this one call
  // activates the eligible part of the hierarchy together, with all fields filled.
  root->UpdateActiveState();
  return root;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
  return Copy(original, parent, nullptr, nullptr);
}

GameObject* GameObject::Instantiate(const GameObject* original, const glm::vec3& position,
                                    const glm::quat& rotation, Transform* parent) {
  return Copy(original, parent, &position, &rotation);
}

}  // namespace fw
