/*
 * Turns scene and prefab JSON into game objects in two phases. First the object tree is built into
 * a Context, with placed prefabs expanded in line and component fields queued. Then the queue is
 * read through Visit, when paths can resolve to any object of the same file. The target scene
 * receives the objects last, so a DataError on the way adds none of that load's objects to it.
 * PrefabStore loads referenced prefabs through the same code and caches them, and such a load can
 * start while another one is still reading its fields.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <set>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Scene.h"

namespace fw {
namespace {

// Resolves the object paths written in one file against that file's roots. Each placed prefab gets
// a resolver of its own, so equal names in different files do not clash. The roots are filled in
// during the build and must be complete before any field is read.
class FileResolver : public ObjectResolver {
 public:
  std::vector<GameObject*> roots;
  // Names paths use for the roots, when they differ from the objects' names (a placed
  // prefab renamed by its placement keeps the name of its file's root).
  std::vector<std::string> rootNames;

  Json SaveRef(const Object* obj) override {
    if (!obj) return nullptr;
    if (auto* g = dynamic_cast<const GameObject*>(obj)) return g->Path();
    // A component is saved as the path of its object; on loading, `pick` finds the component on
    // that object again.
    if (auto* c = dynamic_cast<const Component*>(obj)) return c->gameObject()->Path();
    return nullptr;
  }

  Object* LoadRef(const Json& j, Archive& a, Object* (*pick)(GameObject*)) override {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
    GameObject* target = nullptr;
    if (j.is_string()) {
      const std::string path = j.get<std::string>();
      // For "Door/Handle", first is "Door" and the rest, "Handle", is looked up below that root.
      // With several roots named "Door", the search goes on until one of them has the rest of the
      // path.
      std::string first = path.substr(0, path.find('/'));
      for (size_t k = 0; k < roots.size(); ++k) {
        GameObject* r = roots[k];
        const std::string& rootName = k < rootNames.size() ? rootNames[k] : r->name();
        if (rootName != first) continue;
        if (first == path) {
          target = r;
        } else if (Transform* t = r->transform()->Find(path.substr(first.size() + 1))) {
          target = t->gameObject();
        }
        if (target) break;
      }
      if (!target) a.Fail("an object at the path \"" + path + "\"");
    } else if (j.is_object() && j.contains("prefab") && j["prefab"].is_string()) {
      // This can load another prefab file in the middle of the current build, which is why Build
      // counts its nesting.
      target = Engine::Current().Service<PrefabStore>().Get(j["prefab"].get<std::string>());
    } else {
      a.Fail("an object path, {\"prefab\": path} or null");
    }
    Object* picked = pick(target);
    if (!picked) a.Fail("an object with a component of the field's type at \"" + target->Path() + "\"");
    return picked;
  }
};

}  // namespace

// A component's fields, waiting until all objects exist. `component` and `fields` are borrowed:
// the component belongs to its object, and the JSON to the caller's document, keptDocs_ or
// Context::noFields, all of which must outlive the entry. `file` and `path` say where the fields
// are written, for error messages.
struct SceneLoader::PendingFields {
  Component* component;
  const Json* fields;
  std::string path;
  std::string typeName;
  std::string file;
  std::shared_ptr<ObjectResolver> scope;  // paths resolve from the roots of this file
};

// One load: what it built so far, the fields still to read, and the chain of files
// being placed (the scene or prefab file first, then each placed prefab inside it).
struct SceneLoader::Context {
  std::vector<std::unique_ptr<GameObject>> built;
  std::vector<PendingFields> pending;
  // The fields of components written without "fields": they are read too (as {}), so
  // a component's checks of what it needs run whether or not the file gives fields.
  std::deque<Json> noFields;
  std::vector<std::string> chain;
  int depth = 0;  // objects above the one being built

  [[noreturn]] void Fail(const std::string& file, const std::string& at, const std::string& expected) const {
    throw DataError(file, at, expected + Chain());
  }
  // " (placed through a.json → b.json)" inside a placed prefab, else empty.
  std::string Chain() const {
    if (chain.size() < 2) return {};
    std::string text;
    for (const auto& f : chain) text += (text.empty() ? "" : " → ") + f;
    return " (placed through " + text + ")";
  }
};

namespace {
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys = {"name", "tag", "layer", "active", "transform", "components", "children"};
  return keys;
}

// The placed prefab's component an override names: the first of that type on the
// object at `path` inside the prefab (its root when there is no path).
using FailFn = std::function<void(const std::string&, const std::string&, const std::string&)>;

// With no "path" key the target is the prefab's root, while a path that is present but empty is an
// error.
GameObject* OverridePathTarget(GameObject* root, const Json& c, const std::string& cpath, const std::string& file,
                               const FailFn& fail) {
  GameObject* target = root;
  if (c.contains("path")) {
    if (!c["path"].is_string()) fail(file, cpath + "/path", "a path inside the prefab (\"Child/Grandchild\")");
    const std::string at = c["path"].get<std::string>();
    Transform* t = at.empty() ? nullptr : root->transform()->Find(at);
    if (!t) fail(file, cpath + "/path", "a path inside the prefab (it has no object at \"" + at + "\")");
    target = t->gameObject();
  }
  return target;
}

// Relies on PlacePrefab having checked that "type" is a string. When an object has two components
// of one type, only the first can be reached this way.
Component* OverrideTarget(GameObject* root, const Json& c, const std::string& cpath, const std::string& file,
                          const FailFn& fail) {
  GameObject* target = OverridePathTarget(root, c, cpath, file, fail);
  const std::string type = c["type"].get<std::string>();
  for (const auto& comp : target->components())
    if (comp->Type().name == type) return comp.get();
  // The callback passed in throws, so the return below just satisfies the compiler.
  fail(file, cpath + "/type", "a component the prefab's object \"" + target->name() + "\" has (it has no " + type + ")");
  return nullptr;
}
}  // namespace

// Builds one object and, through BuildChildren, everything below it, and returns a pointer that
// cx.built owns. Checks run before the value they guard is used, and a failed one throws, so the
// code after a `fail` can rely on the condition. Component fields are only queued here.
GameObject* SceneLoader::BuildObject(const Json& j, const std::string& file, const std::string& path, Context& cx,
                                     Transform* parent, const std::shared_ptr<ObjectResolver>& scope) {
  auto fail = [&](const std::string& at, const std::string& expected) { cx.Fail(file, at, expected); };
  if (!j.is_object()) fail(path, "an object");
  // Bounds, checked before going deeper: nesting (the stack) and objects per load (memory).
  if (cx.depth >= kMaxObjectDepth) fail(path, "objects nested at most " + std::to_string(kMaxObjectDepth) + " deep");
  // Placed prefabs share this Context, so their objects count towards the same limit as those of
  // the file placing them.
  if (cx.built.size() >= kMaxObjects) fail(path, "at most " + std::to_string(kMaxObjects) + " objects in one load");
  if (j.contains("prefab")) return PlacePrefab(j, file, path, cx, parent, scope);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!ObjectKeys().count(it.key())) fail(path + "/" + it.key(), "one of name, tag, layer, active, transform, components, children");
  if (!j.contains("name") || !j["name"].is_string()) fail(path + "/name", "a string");
  auto g = std::unique_ptr<GameObject>(new GameObject(j["name"].get<std::string>()));
  GameObject* raw = g.get();
  // Stored before anything else can throw, so the Context owns the object on every error path. It
  // also puts a parent ahead of its children, the order in which the scene later adopts them and
  // whose reverse its destructor uses.
  cx.built.push_back(std::move(g));
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) fail(path + "/tag", "a string");
    raw->tag_ = j["tag"].get<std::string>();
  }
  if (j.contains("layer")) {
    const Json& l = j["layer"];
    // A number that does not fit an int, a value of another type and an unknown name all leave -1,
    // so the one range check below rejects them together with numbers such as 32.
    int layer = -1;
    if (l.is_number_integer() && detail::IntegerFits<int>(l)) layer = l.get<int>();
    if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
    if (layer < 0 || layer > 31) fail(path + "/layer", "a layer number 0..31 or a layer name of build.json");
    raw->layer_ = layer;
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) fail(path + "/active", "true or false");
    raw->activeSelf_ = j["active"].get<bool>();
  }
  if (parent) {
    // Both directions of the link are set by hand. Siblings end up in file order.
    raw->transform_->parent_ = parent;
    parent->children_.push_back(raw->transform_);
  }
  if (j.contains("transform")) {
    Json& t = const_cast<Json&>(j["transform"]);
    // The transform is read at once and without a resolver, unlike component fields, which may
    // name objects not built yet.
    Archive a(Archive::Mode::Load, t, nullptr, file, path + "/transform");
    if (!t.is_object()) a.Fail("an object");
    raw->transform_->Visit(a);
    a.CheckAllKeysUsed("Transform");
  }
  if (j.contains("components")) {
    const Json& comps = j["components"];
    if (!comps.is_array()) fail(path + "/components", "an array");
    for (size_t i = 0; i < comps.size(); ++i) {
      const Json& c = comps[i];
      std::string cpath = path + "/components/" + std::to_string(i);
      if (!c.is_object()) fail(cpath, "an object");
      if (!c.contains("type") || !c["type"].is_string()) fail(cpath + "/type", "a component type name");
      // Unknown keys are errors, so a misspelt "enabled" or "fields" is reported instead of being
      // ignored.
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
          fail(cpath + "/" + it.key(), "one of type, enabled, fields");
      std::string type = c["type"].get<std::string>();
      const TypeInfo* info = ComponentRegistry::Find(type);
      if (!info) fail(cpath + "/type", "a known component type (\"" + type + "\" is not registered)");
      if (!info->create) fail(cpath + "/type", "a component type that can be created");
      Component* comp = CreateComponent(raw, info);
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean()) fail(cpath + "/enabled", "true or false");
        // Set directly on the field: no OnEnable or OnDisable runs while loading.
        comp->enabled_ = c["enabled"].get<bool>();
      }
      if (c.contains("fields")) {
        if (!c["fields"].is_object()) fail(cpath + "/fields", "an object");
        cx.pending.push_back({comp, &c["fields"], cpath + "/fields", type, file, scope});
      } else {
        // noFields is a deque because appending to it does not move earlier elements, and pending
        // entries keep pointers to them.
        cx.pending.push_back({comp, &cx.noFields.emplace_back(Json::object()), cpath + "/fields", type, file, scope});
      }
    }
  }
  if (j.contains("children")) BuildChildren(j["children"], file, path + "/children", cx, raw, scope);
  return raw;
}

void SceneLoader::BuildChildren(const Json& kids, const std::string& file, const std::string& path, Context& cx,
                                GameObject* parent, const std::shared_ptr<ObjectResolver>& scope) {
  if (!kids.is_array()) cx.Fail(file, path, "an array");
  // Depth counts levels of "children" along the current branch, so siblings do not add up. An
  // exception skips the decrement, but it also abandons the whole Context.
  ++cx.depth;
  for (size_t i = 0; i < kids.size(); ++i)
    BuildObject(kids[i], file, path + "/" + std::to_string(i), cx, parent->transform_, scope);
  --cx.depth;
}

// Creates a component and hands it to the object's owning list; the pointer returned is borrowed.
// The caller must have checked that info->create is set. No Awake runs here.
Component* SceneLoader::CreateComponent(GameObject* on, const TypeInfo* info) {
  Component* comp = info->create();
  comp->gameObject_ = on;
  comp->type_ = info;
  comp->set_name(on->name());
  on->components_.emplace_back(comp);
  return comp;
}

// Builds a prefab file's object in place of the JSON that names it, then applies this file's name,
// extra children and component overrides. The prefab's own paths resolve from its root through a
// new resolver, while what the placing file adds uses `scope`, the resolver of that file.
GameObject* SceneLoader::PlacePrefab(const Json& j, const std::string& file, const std::string& path, Context& cx,
                                     Transform* parent, const std::shared_ptr<ObjectResolver>& scope) {
  auto fail = [&](const std::string& f, const std::string& at, const std::string& expected) { cx.Fail(f, at, expected); };
  static const std::set<std::string> allowed = {"prefab", "name", "tag", "layer", "active", "transform", "components", "children"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!allowed.count(it.key()))
      fail(file, path + "/" + it.key(),
           "one of prefab, name, tag, layer, active, transform, components, children (a placed prefab)");
  if (!j["prefab"].is_string()) fail(file, path + "/prefab", "a prefab path");
  const std::string prefabPath = j["prefab"].get<std::string>();
  // The chain holds the files now being expanded. If a.json places b.json and b.json places
  // a.json, the chain is scene, a.json, b.json when a.json turns up again, and the load stops here
  // instead of recursing without end.
  if (std::find(cx.chain.begin(), cx.chain.end(), prefabPath) != cx.chain.end())
    fail(file, path + "/prefab", "a prefab that does not contain itself");
  // The chain also holds the outermost file, hence > and not >=. With a limit of 2, scene, a, b
  // has size 3 and a third nested prefab is refused, while scene, a has size 2 and b is still
  // accepted.
  if (static_cast<int>(cx.chain.size()) > kMaxPrefabNesting)
    fail(file, path + "/prefab", "prefabs placed inside each other at most " + std::to_string(kMaxPrefabNesting) + " deep");
  // Overrides are checked before the prefab is read, so their errors name this file.
  const Json* overrides = nullptr;
  if (j.contains("components")) {
    overrides = &j["components"];
    if (!overrides->is_array()) fail(file, path + "/components", "an array of component overrides");
    for (size_t i = 0; i < overrides->size(); ++i) {
      const Json& c = (*overrides)[i];
      const std::string cpath = path + "/components/" + std::to_string(i);
      if (!c.is_object()) fail(file, cpath, "an object {\"type\", \"path\", \"enabled\", \"fields\"}");
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "path" && it.key() != "fields" && it.key() != "enabled" && it.key() != "add" &&
            it.key() != "remove")
          fail(file, cpath + "/" + it.key(), "one of type, path, enabled, fields, add, remove (a component override)");
      if (!c.contains("type") || !c["type"].is_string()) fail(file, cpath + "/type", "a component type name");
      if (c.contains("enabled") && !c["enabled"].is_boolean()) fail(file, cpath + "/enabled", "true or false");
      if (c.contains("add")) {
        if (!c["add"].is_boolean()) fail(file, cpath + "/add", "true or false");
        // The type must be creatable only when "add" is true; otherwise OverrideTarget later
        // checks that the prefab's object has such a component.
        const TypeInfo* info = ComponentRegistry::Find(c["type"].get<std::string>());
        if (c["add"].get<bool>() && (!info || !info->create))
          fail(file, cpath + "/type", "a known component type that can be created (\"" + c["type"].get<std::string>() + "\")");
      }
      if (c.contains("fields") && !c["fields"].is_object()) fail(file, cpath + "/fields", "an object");
      if (c.contains("remove")) {
        if (!c["remove"].is_boolean()) fail(file, cpath + "/remove", "true or false");
        // The mere presence of the other keys is refused, even "add": false. With "remove": false
        // the entry is an ordinary override and may carry them.
        if (c["remove"].get<bool>() && (c.contains("add") || c.contains("fields") || c.contains("enabled")))
          fail(file, cpath + "/remove", "a removal alone (no add, fields or enabled with it)");
      }
    }
  }
  Json doc = Assets::ReadJson(prefabPath);
  // Pushed before the checks below, so that their errors list this prefab in the chain.
  cx.chain.push_back(prefabPath);
  try {
    JsonDepth::Check(doc, prefabPath, kMaxJsonDepth);
  } catch (const DataError& e) {
    // Thrown again through the Context so that the message also tells which files placed this
    // prefab.
    cx.Fail(e.file(), e.jsonPath(), e.expected());
  }
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
    cx.Fail(prefabPath, "", "an object with \"object\"");
  // The placement's own keys win over the prefab root's; the name is given after the
  // build, so that the paths written in the prefab file name its root as the file
  // does (a root that itself places a prefab goes by that prefab's root name).
  if (j.contains("name") && !j["name"].is_string()) fail(file, path + "/name", "a string");
  // Kept on the heap and shared, because pending entries point into this JSON long after this
  // function has returned.
  auto rootJson = std::make_shared<Json>(std::move(doc["object"]));
  for (const char* key : {"tag", "layer", "active", "transform"})
    if (j.contains(key)) (*rootJson)[key] = j[key];
  keptDocs_.push_back(rootJson);
  auto prefabScope = std::make_shared<FileResolver>();
  // prefabScope has no roots yet. That is enough for building, since it is consulted only when
  // Build reads the queued fields.
  GameObject* root = BuildObject(*rootJson, prefabPath, "/object", cx, parent, prefabScope);
  // What follows belongs to the placing file again, so errors must not name the prefab as the
  // innermost file, and an extra child may place the same prefab without counting as a cycle.
  cx.chain.pop_back();
  // Read before the renaming below: the prefab's own paths still begin with this name, whatever
  // the placement calls the object.
  const std::string fileRootName = root->name();
  if (j.contains("name")) root->set_name(j["name"].get<std::string>());
  prefabScope->roots.push_back(root);
  prefabScope->rootNames.push_back(fileRootName);
  // Extra children and overridden fields are written in this file: their paths resolve
  // from this file's roots. Override fields are read after the prefab's own.
  if (j.contains("children")) BuildChildren(j["children"], file, path + "/children", cx, root, scope);
  if (overrides) {
    for (size_t i = 0; i < overrides->size(); ++i) {
      const Json& c = (*overrides)[i];
      const std::string cpath = path + "/components/" + std::to_string(i);
      if (c.contains("remove") && c["remove"].get<bool>()) {
        // The prefab's component goes before anything sees it: no lifecycle call, and
        // its own fields are never read.
        Component* gone = OverrideTarget(root, c, cpath, file, fail);
        // The queued entries go first, as they hold a pointer to the component that the next erase
        // deletes. Fields queued by an earlier override in this list are dropped too.
        std::erase_if(cx.pending, [gone](const PendingFields& p) { return p.component == gone; });
        auto& list = gone->gameObject_->components_;
        std::erase_if(list, [gone](const std::unique_ptr<Component>& owned) { return owned.get() == gone; });
        continue;
      }
      const bool add = c.contains("add") && c["add"].get<bool>();
      // Adding does not look for an existing component, so an object can get a second one of the
      // same type. Later overrides of that type still reach the first.
      Component* comp = add ? CreateComponent(OverridePathTarget(root, c, cpath, file, fail),
                                              ComponentRegistry::Find(c["type"].get<std::string>()))
                            : OverrideTarget(root, c, cpath, file, fail);
      if (c.contains("enabled")) comp->enabled_ = c["enabled"].get<bool>();
      if (c.contains("fields")) {
        // The component may now have two entries: Visit runs first with the prefab's fields and
        // then again with these.
        cx.pending.push_back({comp, &c["fields"], cpath + "/fields", comp->Type().name, file, scope});
      } else if (add) {
        // A component added with no fields still gets its Visit, like one written in the prefab.
        cx.pending.push_back({comp, &cx.noFields.emplace_back(Json::object()), cpath + "/fields", comp->Type().name, file, scope});
      }
    }
  }
  return root;
}

// The shared core of scene and prefab loading: build all objects, read all queued fields, check if
// asked, then hand over. The order matters, because fields may refer to objects written later in
// the file, and adoption cannot be undone here.
void SceneLoader::Build(Scene& scene, const Json& objects, const std::string& file, const std::string& path,
                        std::vector<GameObject*>* rootsOut, bool checkSceneFields) {
  // Placed prefabs' JSON lives until the outermost build has read every field.
  struct DepthGuard {
    DepthGuard() { ++buildDepth_; }
    ~DepthGuard() {
      // A field that refers to a prefab starts a Build inside another one's field loop. The inner
      // one brings the count from 2 to 1 and clears nothing, so the outer one's pending pointers
      // stay valid; the outer one then reaches 0, also when it ends by an exception.
      if (--buildDepth_ == 0) keptDocs_.clear();
    }
  } guard;
  Context cx;
  cx.chain.push_back(file);
  auto resolver = std::make_shared<FileResolver>();
  // Everything is built here first; on an error `built` is dropped with no callback.
  for (size_t i = 0; i < objects.size(); ++i)
    resolver->roots.push_back(BuildObject(objects[i], file, path + "/" + std::to_string(i), cx, nullptr, resolver));
  // All roots are registered by now. A nested prefab load has its own Context, so it does not
  // change this list during the loop.
  for (auto& p : cx.pending) {
    Json& fields = const_cast<Json&>(*p.fields);
    Archive a(Archive::Mode::Load, fields, p.scope.get(), p.file, p.path);
    p.component->Visit(a);
    a.CheckAllKeysUsed(p.typeName);
  }
  if (checkSceneFields) CheckSceneFields(cx.pending, file);
  for (auto& g : cx.built) scene.Adopt(std::move(g));
  // The raw pointers remain valid, since Adopt moves the ownership and not the objects.
  if (rootsOut) *rootsOut = resolver->roots;
}

void SceneLoader::BuildScene(Scene& scene, const Json& doc, const std::string& file) {
  // Nesting is checked before the document is walked, as in BuildPrefab.
  JsonDepth::Check(doc, file, kMaxJsonDepth);
  if (!doc.is_object()) throw DataError(file, "", "an object with \"objects\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") throw DataError(file, "/" + it.key(), "only the key \"objects\"");
  if (!doc.contains("objects") || !doc["objects"].is_array()) throw DataError(file, "/objects", "an array of objects");
  Build(scene, doc["objects"], file, "/objects", nullptr, true);
}

void SceneLoader::CheckSceneFields(const std::vector<PendingFields>& pending, const std::string& file) {
  // A component's last field entry is the one nearest the scene (a placement's
  // override comes after the prefab's own fields).
  std::set<const Component*> asked;
  // Walking backwards meets a component's last entry first, and the set skips its earlier ones.
  // With prefab fields at index 0 and a placement's override of the same component at index 3, the
  // check runs once, using the entry at index 3.
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    if (!asked.insert(it->component).second) continue;
    Component::SceneFieldProblem problem = it->component->CheckSceneFields();
    // An empty field name means the component has no problem to report.
    if (problem.field.empty()) continue;
    const std::string at = it->file == file ? it->path + "/" + problem.field : it->path;
    throw DataError(file, at,
                    it->typeName + " on object \"" + it->component->gameObject()->Path() + "\" needs \"" +
                        problem.field + "\": " + problem.expected);
  }
}

GameObject* SceneLoader::BuildPrefab(Scene& scene, const Json& doc, const std::string& file) {
  JsonDepth::Check(doc, file, kMaxJsonDepth);
  if (!doc.is_object() || !doc.contains("object")) throw DataError(file, "", "an object with \"object\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "object") throw DataError(file, "/" + it.key(), "only the key \"object\"");
  // Wraps the single object in an array so that Build can treat it like a scene's list. Build has
  // read all fields when it returns, so this local copy lives long enough, and `roots` holds
  // exactly one pointer.
  Json one = Json::array({doc["object"]});
  std::vector<GameObject*> roots;
  Build(scene, one, file, "/object", &roots);
  return roots.front();
}

// PrefabStore --------------------------------------------------------------------

PrefabStore::PrefabStore() : scene_(std::make_unique<Scene>("Prefabs", -1)) {}
// Defined here, where Scene is a complete type, because the header only declares it and unique_ptr
// needs the full type to delete it.
PrefabStore::~PrefabStore() = default;

// Returns the cached template, loading it on first use. Callers with the same path get the same
// object, which scene_ owns.
GameObject* PrefabStore::Get(const std::string& assetPath) {
  auto it = loaded_.find(assetPath);
  if (it != loaded_.end()) return it->second;
  // Catches cycles made by field references, which the placement chain does not see: a field in
  // a.json refers to b.json, whose field refers back to a.json while that is still loading.
  if (loading_.count(assetPath)) throw DataError(assetPath, "", "a prefab that does not contain itself");
  loading_.insert(assetPath);
  try {
    Json doc = Assets::ReadJson(assetPath);
    GameObject* g = SceneLoader::BuildPrefab(*scene_, doc, assetPath);
    loading_.erase(assetPath);
    // Recorded only after a successful build, so a failed load leaves no entry behind.
    loaded_[assetPath] = g;
    return g;
  } catch (...) {
    // Without this, a later attempt after a failure would be reported as a prefab containing
    // itself.
    loading_.erase(assetPath);
    throw;
  }
}

}  // namespace fw
