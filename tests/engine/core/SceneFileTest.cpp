/*
 * Checks how scene and prefab files written as JSON become live objects, and how broken ones are
 * refused. A test writes files through SceneFiles, calls Build with the list of scenes and then
 * loads one by its position in that list. Good files are checked through GameObject::Find and the
 * loaded components' fields, broken ones through the file, JSON path and text of the DataError.
 * Most failure tests load a good scene first and then check that it is still there. Spawnerish and
 * Tuned supply the fields that the loader has to read and check.
 */
#include <array>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::test {
namespace {

// Covers the fields that need more than a plain number: a prefab is written as {"prefab": path}, a
// vector as an array of three numbers, and a text asset as its path.
class Spawnerish : public Behaviour {
 public:
  Ref<GameObject> prefab;
  glm::vec3 offset{0.0f};
  int count = 1;
  std::shared_ptr<TextAsset> notes;
  void Visit(Archive& a) override {
    a("prefab", prefab);
    a("offset", offset);
    a("count", count);
    a("notes", notes);
  }
};
// Makes the type known by name, so that a scene file can write "type": "Spawnerish". An unknown
// name is an error, as the "Nope" case below shows.
FW_COMPONENT(Spawnerish);

// One field of each checked kind: sizes, speeds, modes and layer masks.
class Tuned : public Behaviour {
 public:
  // The loader accepts just the listed values, so 3 and -7 are refused. Adding a value here
  // changes the list "(0, 1, 2)" that an expected message below spells out.
  enum class Mode { Off = 0, On = 1, Auto = 2 };
  // The defaults differ from the values in the prefab and the overrides, so a test can tell a
  // field that was set from one left alone.
  int size = 14;
  float speed = 1.0f;
  Mode mode = Mode::Off;
  LayerMask mask = LayerMask::Everything();
  void Visit(Archive& a) override {
    a("size", size);
    a("speed", speed);
    a("mode", mode);
    a("mask", mask);
  }
};
FW_COMPONENT(Tuned);

// Pastes the fields in as raw JSON, so a caller can pass values of the wrong type or size. Errors
// in them are reported below /objects/0/components/0/fields.
std::string TunedScene(const std::string& fields) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Tuned", "fields": )" + fields + "}]}]}";
}

TEST(SceneFileTest, LoadsFieldsTransformsLayersPrefabsAndTexts) {
  Engine engine;
  SceneFiles files;
  files.Write("prefabs/Bot.json", R"({"object": {"name": "Bot", "components": [{"type": "Quiet", "fields": {"label": "bot"}}]}})");
  files.Write("texts/notes.txt", "hello");
  files.Write("scenes/a.json", R"({"objects": [
    {"name": "Spawner", "layer": "Player", "tag": "Respawn",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Spawnerish", "fields": {"prefab": {"prefab": "prefabs/Bot.json"},
        "offset": [0, 1, 0], "count": 3, "notes": "texts/notes.txt"}}],
     "children": [{"name": "Muzzle", "active": false, "transform": {"position": [0, 0, 1]}}]}]})");
  // The position in this list is the number that LoadSceneNow takes, so scenes/a.json is 0.
  files.Build({"scenes/a.json"});
  engine.LoadSceneNow(0);
  GameObject* s = GameObject::Find("Spawner");
  ASSERT_NE(s, nullptr);
  // The file gives the layer by name, and the build settings number "Player" as 8.
  EXPECT_EQ(s->layer(), 8);
  EXPECT_EQ(s->tag(), "Respawn");
  auto* sp = s->GetComponent<Spawnerish>();
  EXPECT_EQ(sp->count, 3);
  EXPECT_EQ(sp->offset, glm::vec3(0, 1, 0));
  // Asserted, not just expected, because the next line dereferences the asset.
  ASSERT_TRUE(sp->notes);
  EXPECT_EQ(sp->notes->text, "hello");
  ASSERT_TRUE(sp->prefab);
  EXPECT_EQ(sp->prefab->GetComponent<Quiet>()->label, "bot");
  EXPECT_EQ(GameObject::Find("Bot"), nullptr) << "a prefab is not part of the scene";
  // Searched from its parent because GameObject::Find passes over inactive objects, and Muzzle is
  // one.
  Transform* muzzle = s->transform()->Find("Muzzle");
  ASSERT_NE(muzzle, nullptr);
  EXPECT_FALSE(muzzle->gameObject()->activeSelf());
  glm::vec3 world = muzzle->position();
  EXPECT_NEAR(world.x, 1 + 2, 1e-4);  // (0,0,1) scaled by 2 and turned 90° about y lands on +x
  EXPECT_NEAR(world.z, 3, 1e-4);
  // Copies the loaded prefab into a live object, and the label shows that the field values read
  // from the file came along.
  GameObject* bot = GameObject::Instantiate(sp->prefab.Get());
  EXPECT_EQ(bot->GetComponent<Quiet>()->label, "bot");
}

TEST(SceneFileTest, PlacedPrefabsBuildInPlaceWithTheirOwnPaths) {
  Engine engine;
  SceneFiles files;
  // The prefab refers to its own child by a path from its root.
  files.Write("prefabs/Panel.json", R"({"object": {"name": "Panel", "components": [
      {"type": "Recorder", "fields": {"label": "panel", "other": "Panel/Close"}}],
      "children": [{"name": "Close"}]}})");
  files.Write("prefabs/Loop.json", R"({"object": {"name": "L", "children": [{"prefab": "prefabs/Loop.json"}]}})");
  files.Write("scenes/a.json", R"({"objects": [{"name": "Canvas", "children": [
      {"prefab": "prefabs/Panel.json", "name": "Shop", "active": false},
      {"prefab": "prefabs/Panel.json", "name": "Talents", "transform": {"position": [1, 0, 0]}}]}]})");
  files.Write("scenes/loop.json", R"({"objects": [{"prefab": "prefabs/Loop.json"}]})");
  files.Write("scenes/extra.json", R"({"objects": [{"prefab": "prefabs/Panel.json", "fields": {}}]})");
  files.Build({"scenes/a.json", "scenes/loop.json", "scenes/extra.json"});
  engine.LoadSceneNow(0);
  GameObject* talents = GameObject::Find("Canvas/Talents");
  ASSERT_NE(talents, nullptr);
  EXPECT_EQ(talents->transform()->localPosition, glm::vec3(1, 0, 0));
  // The prefab says "Panel/Close", but this copy is named Talents. The path has to lead to this
  // copy's own Close and not to the one under Shop, though both copies come from one file.
  EXPECT_EQ(talents->GetComponent<Recorder>()->other.Get(), talents->transform()->Find("Close")->gameObject());
  EXPECT_EQ(GameObject::Find("Canvas/Shop"), nullptr) << "placed inactive";
  GameObject* canvas = GameObject::Find("Canvas");
  // Goes through the active Canvas, since a search by full path does not return the inactive Shop.
  GameObject* shop = canvas->transform()->Find("Shop")->gameObject();
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_EQ(shop->GetComponent<Recorder>()->other.Get(), shop->transform()->Find("Close")->gameObject());

  try {
    // The prefab places itself as its own child, so without a check the loading would go on until
    // it ran out of stack or memory.
    engine.LoadSceneNow(1);
    ADD_FAILURE() << "a prefab containing itself was accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("does not contain itself"), std::string::npos) << e.what();
  }
  try {
    engine.LoadSceneNow(2);
    ADD_FAILURE() << "an unknown key on a placed prefab was accepted";
  } catch (const DataError& e) {
    // A placement changes fields through "components", where each entry names a type, so a bare
    // "fields" key is refused and the path names that key.
    EXPECT_EQ(e.jsonPath(), "/objects/0/fields");
  }
}

// A prefab with a tuned root and a tuned child that refers to its sibling.
constexpr const char* kSpawnPrefab = R"({"object": {"name": "Spawn",
    "components": [{"type": "Tuned", "fields": {"size": 5, "speed": 2}}],
    "children": [{"name": "North", "components": [{"type": "Tuned"}, {"type": "Recorder", "fields": {"other": "Spawn/South"}}]},
                 {"name": "South"}]}})";

// Placement A uses every kind of change and B uses none but a name. Both read the same prefab, so
// the checks on B show that A's overrides were not written into data the two share.
TEST(SceneFileTest, PlacedPrefabsOverrideComponentFieldsAndTakeExtraChildren) {
  Engine engine;
  SceneFiles files;
  files.Write("prefabs/Spawn.json", kSpawnPrefab);
  files.Write("scenes/a.json", R"({"objects": [
    {"prefab": "prefabs/Spawn.json", "name": "A",
     "components": [{"type": "Tuned", "fields": {"size": 7}},
                    {"type": "Tuned", "path": "North", "enabled": false, "fields": {"mask": ["Player"], "mode": 2}},
                    {"type": "Recorder", "path": "North", "fields": {"other": "Target"}},
                    {"type": "Recorder", "path": "South", "add": true, "fields": {"label": "added", "other": "A/North"}},
                    {"type": "Tuned", "add": true}],
     "children": [{"name": "Extra", "components": [{"type": "Recorder", "fields": {"label": "x", "other": "A/South"}}]}]},
    {"prefab": "prefabs/Spawn.json", "name": "B"},
    {"name": "Target"}]})");
  files.Build({"scenes/a.json"});
  engine.LoadSceneNow(0);
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  ASSERT_TRUE(a && b);
  // GetComponent gives the prefab's own Tuned, not the one added to the same root, whose size is
  // the default 14.
  EXPECT_EQ(a->GetComponent<Tuned>()->size, 7) << "overridden";
  EXPECT_EQ(a->GetComponent<Tuned>()->speed, 2) << "the prefab's value where no override is given";
  Tuned* north = GameObject::Find("A/North")->GetComponent<Tuned>();
  EXPECT_FALSE(north->enabled());
  // The name list ["Player"] replaces the whole mask instead of being joined to the default, which
  // has every layer set.
  EXPECT_EQ(north->mask, LayerMask::Of(8));
  EXPECT_EQ(north->mode, Tuned::Mode::Auto);
  EXPECT_EQ(GameObject::Find("A/North")->GetComponent<Recorder>()->other.Get(), GameObject::Find("Target"))
      << "an override's path is read in the file that writes it";
  Recorder* extra = GameObject::Find("A/Extra")->GetComponent<Recorder>();
  EXPECT_EQ(extra->label, "x");
  EXPECT_EQ(extra->other.Get(), GameObject::Find("A/South")) << "extra children refer into the placed prefab by its placed name";
  // North and South from the prefab, then Extra, which is why Extra is at index 2 below.
  ASSERT_EQ(a->transform()->childCount(), 3);
  EXPECT_EQ(a->transform()->GetChild(2)->gameObject()->name(), "Extra") << "after the prefab's own children";
  Recorder* added = GameObject::Find("A/South")->GetComponent<Recorder>();
  ASSERT_NE(added, nullptr) << "\"add\" puts a new component on the object at the path";
  EXPECT_EQ(added->label, "added");
  EXPECT_EQ(added->other.Get(), GameObject::Find("A/North"));
  // Counts by type over the full component list, because GetComponent would show one Tuned whether
  // or not the second was added.
  int tunedOnRoot = 0;
  for (const auto& c : a->components()) tunedOnRoot += dynamic_cast<Tuned*>(c.get()) != nullptr;
  EXPECT_EQ(tunedOnRoot, 2) << "an added component comes after the prefab's own, which keeps its override";
  EXPECT_EQ(GameObject::Find("B/South")->GetComponent<Recorder>(), nullptr) << "only the placement that adds it has it";
  // The second placement is the prefab as it stands.
  EXPECT_EQ(b->GetComponent<Tuned>()->size, 5);
  // A's override disabled its North and narrowed the mask, while B's North still has the defaults
  // of Tuned.
  EXPECT_TRUE(GameObject::Find("B/North")->GetComponent<Tuned>()->enabled());
  EXPECT_EQ(GameObject::Find("B/North")->GetComponent<Tuned>()->mask, LayerMask::Everything());
  EXPECT_EQ(GameObject::Find("B/North")->GetComponent<Recorder>()->other.Get(), GameObject::Find("B/South"));
  EXPECT_EQ(b->transform()->childCount(), 2);
}

// Wrapped has no name of its own for its root, so its paths start with the name that root has in
// Spawn.json. They have to work under any name given later: "Spawn/North" leads to First/North in
// the first copy and to Second/North in the second.
TEST(SceneFileTest, APrefabWhoseRootPlacesAnotherNamesItByThatRootWhereverItIsPlaced) {
  Engine engine;
  SceneFiles files;
  files.Write("prefabs/Spawn.json", kSpawnPrefab);
  // A variant of Spawn: its root is Spawn placed as it is, so its paths say "Spawn".
  files.Write("prefabs/Wrapped.json", R"({"object": {"prefab": "prefabs/Spawn.json",
      "components": [{"type": "Recorder", "path": "South", "add": true, "fields": {"other": "Spawn/North"}}]}})");
  files.Write("scenes/a.json", R"({"objects": [
    {"prefab": "prefabs/Wrapped.json", "name": "First"},
    {"prefab": "prefabs/Wrapped.json", "name": "Second"},
    {"prefab": "prefabs/Wrapped.json"}]})");
  files.Build({"scenes/a.json"});
  engine.LoadSceneNow(0);
  // The third placement gives no name and so keeps "Spawn" from the prefab inside.
  for (const char* name : {"First", "Second", "Spawn"}) {
    SCOPED_TRACE(name);
    GameObject* south = GameObject::Find(std::string(name) + "/South");
    ASSERT_NE(south, nullptr);
    ASSERT_NE(south->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(south->GetComponent<Recorder>()->other.Get(), GameObject::Find(std::string(name) + "/North"))
        << "each copy refers to its own child";
  }
}

// Removes and adds the same type at the same path, with an override of another component in
// between. The removal has to take the prefab's Tuned and leave the added one.
TEST(SceneFileTest, APlacementCanRemoveAPrefabComponentAndAddItsReplacement) {
  Engine engine;
  SceneFiles files;
  files.Write("prefabs/Spawn.json", kSpawnPrefab);
  files.Write("scenes/a.json", R"({"objects": [
    {"prefab": "prefabs/Spawn.json", "name": "A",
     "components": [{"type": "Tuned", "path": "North", "remove": true},
                    {"type": "Recorder", "path": "North", "fields": {"label": "kept"}},
                    {"type": "Tuned", "path": "North", "add": true, "fields": {"size": 9}}]},
    {"prefab": "prefabs/Spawn.json", "name": "B"}]})");
  files.Build({"scenes/a.json"});
  engine.LoadSceneNow(0);
  GameObject* north = GameObject::Find("A/North");
  ASSERT_NE(north, nullptr);
  ASSERT_EQ(north->GetComponents<Tuned>().size(), 1u) << "the prefab's Tuned is gone, the added one is there";
  EXPECT_EQ(north->GetComponent<Tuned>()->size, 9);
  EXPECT_EQ(north->GetComponent<Recorder>()->label, "kept");
  // An added component goes to the end, so the list is now Recorder and then Tuned, the reverse of
  // the prefab's order.
  EXPECT_EQ(dynamic_cast<Tuned*>(north->components().back().get()), north->GetComponent<Tuned>());
  EXPECT_EQ(GameObject::Find("B/North")->GetComponents<Tuned>().size(), 1u) << "the other placement keeps its own";
}

TEST(SceneFileTest, BrokenOverridesNameThePlacementAndChangeNothing) {
  struct Case {
    // The JSON put into the placement, the place in scenes/bad.json that the error has to name,
    // and a part of its message.
    std::string placement, path, expected;
  };
  // An entry without "add" changes or removes a component the prefab already has, so "Quiet"
  // fails, and so does removing a Recorder from the root, since it sits on North. "Spawn/South"
  // fails because paths in a scene file use the placed name, which would make it "A/South".
  const std::vector<Case> cases = {
      {R"("components": [{"type": "Tuned", "fields": {"sise": 3}}])", "/objects/0/components/0/fields/sise", "a field of Tuned"},
      {R"("components": [{"type": "Tuned", "fields": {"size": "big"}}])", "/objects/0/components/0/fields/size", "an integer"},
      {R"("components": [{"type": "Tuned", "fields": {"mode": 9}}])", "/objects/0/components/0/fields/mode", "enumeration"},
      {R"("components": [{"type": "Quiet"}])", "/objects/0/components/0/type", "has no Quiet"},
      {R"("components": [{"type": "Tuned", "path": "West"}])", "/objects/0/components/0/path", "no object at \"West\""},
      {R"("components": [{"type": "Tuned", "path": ""}])", "/objects/0/components/0/path", "a path inside the prefab"},
      {R"("components": [{"type": "Tuned", "field": {}}])", "/objects/0/components/0/field", "one of type, path, enabled, fields, add"},
      {R"("components": [{"type": "Nonesuch", "add": true}])", "/objects/0/components/0/type", "\"Nonesuch\""},
      {R"("components": [{"type": "Tuned", "add": "yes"}])", "/objects/0/components/0/add", "true or false"},
      {R"("components": [{"type": "Tuned", "remove": 1}])", "/objects/0/components/0/remove", "true or false"},
      {R"("components": [{"type": "Tuned", "remove": true, "fields": {"size": 3}}])", "/objects/0/components/0/remove",
       "a removal alone"},
      {R"("components": [{"type": "Recorder", "remove": true}])", "/objects/0/components/0/type", "Recorder"},
      {R"("components": [{"type": "Tuned", "path": "West", "add": true}])", "/objects/0/components/0/path", "no object at \"West\""},
      {R"("components": [{"path": "North"}])", "/objects/0/components/0/type", "a component type name"},
      {R"("components": [{"type": "Tuned", "enabled": 1}])", "/objects/0/components/0/enabled", "true or false"},
      {R"("components": {"Tuned": {}})", "/objects/0/components", "an array of component overrides"},
      {R"("components": [{"type": "Recorder", "path": "North", "fields": {"other": "Spawn/South"}}])",
       "/objects/0/components/0/fields/other", "\"Spawn/South\""},
      {R"("children": [{"name": 4}])", "/objects/0/children/0/name", "a string"},
      {R"("children": {})", "/objects/0/children", "an array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    Engine engine;
    SceneFiles files;
    files.Write("prefabs/Spawn.json", kSpawnPrefab);
    files.Write("scenes/good.json", R"({"objects": [{"name": "Good"}]})");
    // The placement is the one object in the file, so the expected paths begin with /objects/0.
    files.Write("scenes/bad.json", R"({"objects": [{"prefab": "prefabs/Spawn.json", "name": "A", )" + c.placement + "}]}");
    files.Build({"scenes/good.json", "scenes/bad.json"});
    engine.LoadSceneNow(0);
    try {
      engine.LoadSceneNow(1);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // The fault is in the override, so the error has to name the scene that wrote it and not the
      // prefab it applies to.
      EXPECT_EQ(e.file(), "scenes/bad.json") << e.what();
      EXPECT_EQ(e.jsonPath(), c.path) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    EXPECT_NE(GameObject::Find("Good"), nullptr);
  }
}

// An object with `depth` levels of single children below it.
std::string Nested(int depth) {
  // The result has depth + 1 objects, the leaf included: Nested(63) is 64 objects deep and
  // Nested(0) is the leaf alone.
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += R"({"name": "Leaf"})";
  // Closes the children array and the object opened by each turn of the first loop, so both loops
  // need the same count.
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

TEST(SceneFileTest, NestingAndFanOutAreBoundedWithOneClearError) {
  struct Case {
    std::string name;
    std::function<void(SceneFiles&)> write;  // writes scenes/bad.json and what it places
    // An empty file means that the case does not check which file is named.
    std::string file, expected;              // "" expected: the scene loads
  };
  // The cases below hold this by reference, as they do the long value after it, so both have to
  // stay in scope until the last case has run.
  const auto scene = [](const std::string& objects) { return R"({"objects": [)" + objects + "]}"; };
  // Far beyond the 160 levels allowed. A reader that called itself once per bracket would need
  // 200,000 nested calls, so the limit has to stop it early.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // Two limits are at work, on objects and on JSON brackets. An object with children adds two
  // levels, so Nested(64) in a scene has 2 + 128 + 1 = 131 levels. That is under 160, and the
  // limit of 64 objects is the one that reports.
  const std::vector<Case> cases = {
      {"64 objects deep", [&](SceneFiles& f) { f.Write("scenes/bad.json", scene(Nested(63))); }, "", ""},
      {"65 objects deep", [&](SceneFiles& f) { f.Write("scenes/bad.json", scene(Nested(64))); },
       "scenes/bad.json", "objects nested at most 64 deep"},
      {"children 20,000 deep", [&](SceneFiles& f) { f.Write("scenes/bad.json", scene(Nested(20000))); },
       "scenes/bad.json", "at most 160 levels of nested arrays and objects"},
      {"a prefab 20,000 deep",
       [&](SceneFiles& f) {
         // The prefab itself is too deep, so the error names its file and adds the chain of files
         // that led there.
         f.Write("prefabs/Deep.json", R"({"object": )" + Nested(20000) + "}");
         f.Write("scenes/bad.json", scene(R"({"name": "Root", "children": [{"prefab": "prefabs/Deep.json"}]})"));
       },
       "prefabs/Deep.json", "at most 160 levels of nested arrays and objects (placed through scenes/bad.json → prefabs/Deep.json)"},
      {"a prefab 65 objects deep",
       [&](SceneFiles& f) {
         // 61 objects deep, which is within the limit when the prefab is counted alone.
         f.Write("prefabs/Deep.json", R"({"object": )" + Nested(60) + "}");
         // Swaps the leaf, whose text is 16 characters long, for a placement. Four objects above
         // it and the prefab's 61 make 65, one too many, so the depth has to be counted on across
         // files.
         f.Write("scenes/bad.json", scene(Nested(4).replace(Nested(4).find(R"({"name": "Leaf"})"), 16, R"({"prefab": "prefabs/Deep.json"})")));
       },
       "prefabs/Deep.json", "objects nested at most 64 deep (placed through scenes/bad.json → prefabs/Deep.json)"},
      {"a field value 200,000 deep", [&](SceneFiles& f) { f.Write("scenes/bad.json", TunedScene(R"({"size": )" + deep + "}")); },
       "scenes/bad.json", "at most 160 levels"},
      {"an override 200,000 deep",
       [&](SceneFiles& f) {
         f.Write("prefabs/Spawn.json", kSpawnPrefab);
         f.Write("scenes/bad.json", scene(R"({"prefab": "prefabs/Spawn.json", "components": [{"type": "Tuned", "fields": {"size": )" + deep + "}}]}"));
       },
       "scenes/bad.json", "at most 160 levels"},
      {"a referred prefab with a value 200,000 deep",
       [&](SceneFiles& f) {
         // The prefab is not placed here but referred to by a field, so this covers the other way
         // in which a prefab file gets loaded.
         f.Write("prefabs/DeepValue.json", R"({"object": {"name": "V", "components": [{"type": "Tuned", "fields": {"size": )" + deep + "}}]}}");
         f.Write("scenes/bad.json", scene(R"({"name": "A", "components": [{"type": "Spawnerish", "fields": {"prefab": {"prefab": "prefabs/DeepValue.json"}}}]})"));
       },
       "prefabs/DeepValue.json", "at most 160 levels"},
      {"extra children 70 deep on a placement",
       [&](SceneFiles& f) {
         f.Write("prefabs/Leaf.json", R"({"object": {"name": "Leaf"}})");
         // The brackets add up to 2 + 2 + 140 + 1 = 145 levels, still under 160, so the objects
         // limit is the one reached.
         f.Write("scenes/bad.json", scene(R"({"prefab": "prefabs/Leaf.json", "children": [)" + Nested(70) + "]}"));
       },
       "scenes/bad.json", "objects nested at most 64 deep"},
      {"12 prefabs each placing the next 4 times",
       [&](SceneFiles& f) {
         // A full load would make 1 + 4 + 16 and so on up to 4 to the 11th, or 5,592,405 objects
         // from twelve small files. The chain is 12 prefabs long, under the limit of 16, so the
         // count of objects has to stop it.
         for (int i = 0; i < 12; ++i) {
           const std::string next = R"({"prefab": "prefabs/P)" + std::to_string(i + 1) + R"(.json"})";
           // The last prefab, P11, gets an empty list of children, so no file is missing and no
           // loop arises.
           f.Write("prefabs/P" + std::to_string(i) + ".json",
                   R"({"object": {"name": "P", "children": [)" +
                       (i == 11 ? std::string() : next + ", " + next + ", " + next + ", " + next) + "]}}");
         }
         f.Write("scenes/bad.json", scene(R"({"prefab": "prefabs/P0.json"})"));
       },
       "", "at most 50000 objects in one load (placed through scenes/bad.json → prefabs/P0.json → prefabs/P1.json"},
      {"prefabs placed 17 deep",
       [&](SceneFiles& f) {
         // Q0 to Q15 are the 16 levels allowed. Q16 would be the 17th and is placed by Q15, which
         // is why the error names that file.
         for (int i = 0; i < 17; ++i)
           f.Write("prefabs/Q" + std::to_string(i) + ".json",
                   R"({"object": {"name": "Q", "children": [{"prefab": "prefabs/Q)" + std::to_string(i + 1) + R"(.json"}]}})");
         // Ends the chain with a real file, so that the depth is the one thing wrong.
         f.Write("prefabs/Q17.json", R"({"object": {"name": "Q"}})");
         f.Write("scenes/bad.json", scene(R"({"prefab": "prefabs/Q0.json"})"));
       },
       "prefabs/Q15.json", "prefabs placed inside each other at most 16 deep (placed through scenes/bad.json → prefabs/Q0.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneFiles files;
    files.Write("scenes/good.json", R"({"objects": [{"name": "Good"}]})");
    c.write(files);
    files.Build({"scenes/good.json", "scenes/bad.json"});
    engine.LoadSceneNow(0);
    // Cases with no expected text sit just inside the limits and have to load. They show that a
    // limit is not one too low.
    if (c.expected.empty()) {
      EXPECT_NO_THROW(engine.LoadSceneNow(1));
      continue;
    }
    try {
      engine.LoadSceneNow(1);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      if (!c.file.empty()) {
        EXPECT_EQ(e.file(), c.file) << e.what();
      }
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    EXPECT_NE(GameObject::Find("Good"), nullptr) << "the running scene stays";
  }
}

TEST(SceneFileTest, BrokenFilesAreReportedWithFileAndPathAndChangeNothing) {
  struct Case {
    // The name goes into the trace, so a failure tells which case it came from.
    std::string name;
    std::string text;
    std::string path;      // expected JSON path
    std::string expected;  // part of what was expected
  };
  // The large integers are chosen so that cutting them to 32 bits would hide the error: 4294967296
  // would become layer 0 and 1099511627776 would become a size of 0. The range has to be checked
  // before the value is narrowed.
  std::vector<Case> cases = {
      {"not JSON", "{\"objects\": [", "/", "valid JSON"},
      // A number no double holds: the JSON library throws another kind of exception.
      {"number overflow", R"({"objects": [{"name": "A", "transform": {"position": [1e999, 0, 0]}}]})", "/", "valid JSON"},
      {"no objects", "{\"things\": []}", "/things", "objects"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "/objects/0/components/0/type", "\"Nope\" is not registered"},
      {"missing object", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"other": "B/C"}}]}]})",
       "/objects/0/components/0/fields/other", "B/C"},
      {"wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"label": 5}}]}]})",
       "/objects/0/components/0/fields/label", "a string"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"lable": "x"}}]}]})",
       "/objects/0/components/0/fields/lable", "a field of Recorder"},
      {"missing prefab", R"({"objects": [{"name": "A", "components": [{"type": "Spawnerish", "fields": {"prefab": {"prefab": "prefabs/None.json"}}}]}]})",
       "/", "an existing file"},
      {"missing text", R"({"objects": [{"name": "A", "components": [{"type": "Spawnerish", "fields": {"notes": "texts/none.txt"}}]}]})",
       "/objects/0/components/0/fields/notes", "could not be loaded"},
      {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer", "0..31"},
      {"deep child error", R"({"objects": [{"name": "A", "children": [{"name": "B", "transform": {"position": [1, 2]}}]}]})",
       "/objects/0/children/0/transform/position", "3 numbers"},
      // Values out of their field's range.
      {"layer 2^63", R"({"objects": [{"name": "A", "layer": 9223372036854775808}]})", "/objects/0/layer", "0..31"},
      {"layer -2^63", R"({"objects": [{"name": "A", "layer": -9223372036854775808}]})", "/objects/0/layer", "0..31"},
      {"layer 2^32", R"({"objects": [{"name": "A", "layer": 4294967296}]})", "/objects/0/layer", "0..31"},
      // The UI label's own fields.
      {"font size 2^40", R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"fontSize": 1099511627776}}]}]})",
       "/objects/0/components/0/fields/fontSize", "an integer from -2147483648 to 2147483647"},
      {"alignment 12345", R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"alignment": 12345}}]}]})",
       "/objects/0/components/0/fields/alignment", "one of the enumeration's values (0, 1, 2, 3, 4, 5, 6, 7, 8)"},
      {"alignment -7", R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"alignment": -7}}]}]})",
       "/objects/0/components/0/fields/alignment", "one of the enumeration's values"},
  };
  // Fields of Tuned: {fields, JSON path below fields/, part of what was expected}.
  const std::vector<std::array<std::string, 3>> fieldCases = {
      {R"({"size": 1099511627776})", "size", "an integer from -2147483648 to 2147483647"},
      {R"({"size": 18446744073709551615})", "size", "an integer from"},
      {R"({"speed": 1e300})", "speed", "within the range"},
      {R"({"mode": 12345})", "mode", "one of the enumeration's values (0, 1, 2)"},
      {R"({"mode": -7})", "mode", "one of the enumeration's values"},
      {R"({"mode": 3})", "mode", "one of the enumeration's values"},
      {R"({"mode": 18446744073709551615})", "mode", "one of the enumeration's values"},
      {R"({"mask": ["Default", "Nope"]})", "mask/1", "no layer is named \"Nope\""},
      {R"({"mask": [8]})", "mask/0", "a layer name"},
      {R"({"mask": 4294967296})", "mask", "a 32-bit number"},
      {R"({"mask": -2147483649})", "mask", "a 32-bit number"},
      {R"({"mask": "Default"})", "mask", "a list of layer names"},
  };
  // Turns the short field cases into full ones. The text "mask/1" becomes
  // /objects/0/components/0/fields/mask/1, which points at the second name in the list.
  for (const auto& [fields, at, expected] : fieldCases)
    cases.push_back({"Tuned " + fields, TunedScene(fields), "/objects/0/components/0/fields/" + at, expected});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneFiles files;
    // Good carries a Quiet because it writes to the journal when it is destroyed, so tearing down
    // the running scene would leave a line.
    files.Write("scenes/good.json", R"({"objects": [{"name": "Good", "components": [{"type": "Quiet"}]}]})");
    files.Write("scenes/bad.json", c.text);
    files.Build({"scenes/good.json", "scenes/bad.json"});
    engine.LoadSceneNow(0);
    // Loading the good scene may already have written lines, and they would spoil the check for an
    // empty journal at the end.
    Journal().clear();
    try {
      engine.LoadSceneNow(1);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      // Asks just for some JSON file, since a case may fail in the scene or in a prefab it refers
      // to.
      EXPECT_NE(e.file().find(".json"), std::string::npos) << e.what();
      // An error about a file as a whole may have an empty path. It is compared as "/", the form
      // used in the cases.
      EXPECT_EQ(e.jsonPath().empty() ? "/" : e.jsonPath(), c.path) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    EXPECT_NE(GameObject::Find("Good"), nullptr) << "the running scene stays";
    // The failed load must not have switched the active scene either.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_TRUE(Journal().empty()) << "no callback ran for the broken scene";
  }
}

TEST(SceneFileTest, LayerMasksAreListsOfLayerNamesOrNumbers) {
  // build.json here names Default 0, UI 5 and Player 8.
  const std::vector<std::pair<std::string, std::uint32_t>> cases = {
      {R"(["Default", "Player"])", 0x101u},
      {R"(["UI", "UI"])", 1u << 5},
      {"[]", 0u},
      {"-1", 0xFFFFFFFFu},
      {"4294967295", 0xFFFFFFFFu},
      {"-161", 0xFFFFFF5Fu},
      {"8192", 1u << 13},
      {"-2147483648", 0x80000000u},
  };
  // Names and numbers give the same bits: Default and Player are bits 0 and 8, so 0x101, and
  // naming UI twice sets bit 5 once. Negative numbers are read as 32-bit two's complement, so -161
  // is 0xFFFFFF5F, which is all bits but 5 and 7. Both -1 and 4294967295 mean every layer.
  for (const auto& [mask, bits] : cases) {
    SCOPED_TRACE(mask);
    Engine engine;
    SceneFiles files;
    // The mask text goes in without quotes, so the same line serves for arrays and for numbers.
    files.Write("scenes/a.json", TunedScene(R"({"mask": )" + mask + "}"));
    files.Build({"scenes/a.json"});
    engine.LoadSceneNow(0);
    Tuned* t = GameObject::Find("A")->GetComponent<Tuned>();
    EXPECT_EQ(t->mask.value, bits);
    // A copy keeps the mask.
    EXPECT_EQ(GameObject::Instantiate(t->gameObject())->GetComponent<Tuned>()->mask, t->mask);
  }
}

// Layer 13 has no name here, so a mask holding it cannot be written as a list without loss. It
// becomes the number 256 + 8192 = 8448 instead. The full mask is written as -1, the signed form
// that the loader also reads.
TEST(SceneFileTest, LayerMasksAreWrittenAsNamesWhenEveryLayerHasOne) {
  Engine engine;
  SceneFiles files;
  // No scene is needed, but the build settings supply the layer names that the masks are written
  // with.
  files.Build({});
  const std::vector<std::pair<LayerMask, Json>> cases = {
      {LayerMask::Of(0) | LayerMask::Of(8), Json::array({"Default", "Player"})},
      {LayerMask::Nothing(), Json::array()},
      {LayerMask::Of(8) | LayerMask::Of(13), Json(8448)},
      {LayerMask::Everything(), Json(-1)},
  };
  for (const auto& [mask, written] : cases) {
    Tuned t;
    t.mask = mask;
    Json j = Json::object();
    // Saving goes through the same Visit as loading. The mode decides the direction, and the
    // fields end up in j under the keys that Visit gives.
    Archive save(Archive::Mode::Save, j, nullptr, "dump", "");
    t.Visit(save);
    EXPECT_EQ(j["mask"], written) << j.dump();
  }
}

TEST(SceneFileTest, BrokenSceneLoadedDuringPlayQuitsWithStatusTwo) {
  Engine engine;
  SceneFiles files;
  files.Write("scenes/good.json", R"({"objects": []})");
  files.Write("scenes/bad.json", R"({"objects": [{"name": 3}]})");
  files.Build({"scenes/good.json", "scenes/bad.json"});
  engine.LoadSceneNow(0);
  // Unlike LoadSceneNow, this leaves the loading to the next Step, so the error comes up inside
  // the frame, where no caller is waiting to catch it.
  SceneManager::LoadScene(1);
  // The step has to return normally. The failure shows as a quit request with exit code 2 and not
  // as an exception from here.
  engine.Step(0.1f);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.exitCode(), 2);
}

}  // namespace
}  // namespace fw::test
