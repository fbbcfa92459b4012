// A mission scene missing what its handlers rely on does not load: one message naming
// the scene file, the object and the field (DataError, the program's status 2).
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::test {
namespace {

using Json = nlohmann::json;

// Every handler with every field set; each case breaks one field.
Json MissionScene() {
  // References are object paths from a root, such as "HUD/Kills". The spawner list holds exactly
  // the three required, so losing one entry is enough to break it. The result labels all share
  // "Result/Label", because loading needs each field to refer to a text label, not to a different
  // one. Each handler is its object's first component, which is where Fields looks for the values
  // to break.
  return Json::parse(R"({"objects": [
    {"name": "HUD", "children": [
      {"name": "Kills", "components": [{"type": "Text"}]},
      {"name": "Progress", "components": [{"type": "Text"}]},
      {"name": "Timer", "components": [{"type": "Text"}]}]},
    {"name": "Tracker", "components": [{"type": "TargetHandler", "fields": {
      "EnemyKillsText": "HUD/Kills", "PlayerKillsText": "HUD/Progress", "TimmerText": "HUD/Timer"}}]},
    {"name": "Briefing", "components": [{"type": "LevelTargetHandler", "fields": {
      "PlayerTargetWidgit": "Briefing", "playButton": "Briefing/Play"}}],
     "children": [{"name": "Play", "components": [{"type": "Button"}]}]},
    {"name": "S1", "components": [{"type": "NPCSpawner", "fields": {"NPCPrefab": {"prefab": "prefabs/Npc.json"}}}]},
    {"name": "S2", "components": [{"type": "NPCSpawner", "fields": {"NPCPrefab": {"prefab": "prefabs/Npc.json"}}}]},
    {"name": "S3", "components": [{"type": "NPCSpawner", "fields": {"NPCPrefab": {"prefab": "prefabs/Npc.json"}}}]},
    {"name": "Start"},
    {"name": "Player", "active": false},
    {"name": "Spawning", "components": [{"type": "EnemySpawnHandler", "fields": {
      "NPCSpawners": ["S1", "S2", "S3"], "PlayerSpawnPoints": ["Start"], "Player": "Player"}}]},
    {"name": "Weapons", "components": [{"type": "WeaponInventory"}],
     "children": [{"name": "Special", "components": [{"type": "WeaponBehavior"}]}]},
    {"name": "Canvas", "children": [
      {"name": "Gift", "components": [{"type": "Button"}]},
      {"name": "Scope"}, {"name": "Notice"}, {"name": "Gift Panel"}, {"name": "Gift Backdrop"},
      {"name": "Gun", "components": [{"type": "Button"}]},
      {"name": "Health", "components": [{"type": "Button"}]},
      {"name": "Grenade", "components": [{"type": "Button"}]}]},
    {"name": "Gifts", "components": [{"type": "WeaponBoxGift", "fields": {"playerWeapons": "Weapons", "weaponIndex": 4}}]},
    {"name": "UI", "components": [{"type": "UIManager", "fields": {
      "playerWeapons": "Weapons", "weaponGiftPanel": "Canvas/Gift Panel", "weaponGiftPanelBG": "Canvas/Gift Backdrop",
      "zoomImage": "Canvas/Scope", "giftBoxes": ["Canvas/Gift"], "environmentObject": "HUD", "onPickupShow": "Canvas/Notice"}}]},
    {"name": "Hub", "components": [{"type": "CustomCharacterController", "fields": {
      "cq16Pickup_Weapon": "Weapons/Special", "pickupBtn": "Canvas/Gun", "pickupHealthBtn": "Canvas/Health",
      "pickupGrenadeBtn": "Canvas/Grenade", "fpsPlayer": "Player",
      "onPickupImages": ["textures/Coin", "textures/Grenade", "textures/Health"]}}]},
    {"name": "Result", "children": [
      {"name": "Next", "components": [{"type": "Button"}]}, {"name": "Back", "components": [{"type": "Button"}]},
      {"name": "Label", "components": [{"type": "Text"}]}]},
    {"name": "Results", "components": [{"type": "PlayerWonHandler", "fields": {
      "PlayerWonWidgit": "Result", "NextButton": "Result/Next", "NextButtonText": "Result/Label",
      "BackButton": "Result/Back", "BackButtonText": "Result/Label", "PopupTitle": "Result/Label",
      "PlayerKillsCountText": "Result/Label", "PlayerKillsRewardText": "Result/Label",
      "PlayerHeadshotKillsCountText": "Result/Label", "PlayerHeadshotKillsRewardText": "Result/Label",
      "PlayerBonusKillsCountText": "Result/Label", "PlayerBonusKillsRewardText": "Result/Label",
      "PlayerFinishTimeText": "Result/Label", "PlayerFinishTimeRewardText": "Result/Label",
      "PlayerTotalRewardText": "Result/Label"}}]}
  ]})");
}

// The first component of the object named `name` among the scene's roots.
Json& Fields(Json& scene, const std::string& name) {
  // The result refers into the caller's scene, so erasing or assigning through it changes that
  // document, which must outlive the reference. Only roots are searched, and the named one must
  // carry "fields" on its first component.
  for (Json& o : scene["objects"])
    if (o["name"] == name) return o["components"][0]["fields"];
  // A misspelt object name in a case stops the test here instead of leaving the scene whole.
  throw std::logic_error("no object " + name);
}

// Loads the complete scene once as a baseline, then for each case breaks one field in a fresh
// copy, loads that and expects a DataError whose file and message point at the fault. One engine
// serves all cases, which also shows that a refused load leaves the earlier scene running.
TEST(MissionSceneFieldsTest, AMissingFieldNamesTheSceneTheObjectAndTheField) {
  struct Case {
    const char* object;
    const char* field;
    Json value;  // null: the key is removed
    const char* expected;
  };
  // A null value removes the key, while an empty array keeps the key with nothing in it. Null
  // inside a list is not counted as an entry: "S1", null, "S3" has three elements yet is reported
  // as 2 spawners, the same as the list of two.
  const Case cases[] = {
      {"Tracker", "EnemyKillsText", nullptr, "text label"},
      {"Tracker", "PlayerKillsText", "", "text label"},
      {"Tracker", "TimmerText", nullptr, "text label"},
      {"Briefing", "playButton", nullptr, "play button"},
      {"Briefing", "PlayerTargetWidgit", nullptr, "briefing panel"},
      {"Spawning", "NPCSpawners", Json::array({"S1", "S2"}), "at least 3 NPC spawners (it has 2)"},
      {"Spawning", "NPCSpawners", Json::array({"S1", nullptr, "S3"}), "at least 3 NPC spawners (it has 2)"},
      {"Spawning", "PlayerSpawnPoints", Json::array(), "at least one player spawn point"},
      {"Spawning", "Player", nullptr, "player's root object"},
      {"Results", "PlayerWonWidgit", nullptr, "result panel"},
      {"Results", "BackButton", nullptr, "a button"},
      {"Results", "PopupTitle", nullptr, "text label"},
      {"Results", "PlayerTotalRewardText", nullptr, "text label"},
      {"Results", "PlayerFinishTimeText", "", "text label"},
      {"UI", "onPickupShow", nullptr, "pickup notice"},
      {"UI", "giftBoxes", Json::array(), "one gift box or more"},
      {"UI", "zoomImage", nullptr, "scope overlay"},
      {"UI", "playerWeapons", nullptr, "weapon inventory"},
  };
  Engine engine;
  SceneFiles files;
  // Written before any scene is loaded, as S1, S2 and S3 all refer to this prefab.
  files.Write("prefabs/Npc.json", R"({"object": {"name": "Npc", "components": [{"type": "NPCBrain"}]}})");
  Json whole = MissionScene();
  files.Write("scenes/Whole.json", whole.dump());
  // With the unbroken scene shown to load, a later refusal can be put down to the one field
  // changed. This load also makes "Whole" the active scene that the last check of each case relies
  // on.
  EXPECT_NO_THROW(engine.LoadSceneFileNow("scenes/Whole.json")) << "the complete scene loads";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.field);
    // Built anew each time, so the damage of one case never carries over into the next.
    Json scene = MissionScene();
    // Erasing and overwriting are separate faults: PlayerTargetWidgit disappears from the file
    // altogether, whereas giftBoxes stays as an empty list.
    if (c.value.is_null()) {
      Fields(scene, c.object).erase(c.field);
    } else {
      Fields(scene, c.object)[c.field] = c.value;
    }
    // The same path is overwritten for each case, so the expected file name is the same
    // throughout.
    files.Write("scenes/Broken.json", scene.dump());
    try {
      engine.LoadSceneFileNow("scenes/Broken.json");
      // Reached only when no exception was thrown. The failure is recorded without ending the
      // test, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.file(), "scenes/Broken.json");
      // The quotes are part of the search, so a short name such as "UI" matches only as the whole
      // object name and not inside another word.
      EXPECT_NE(message.find(std::string("object \"") + c.object + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(std::string("\"") + c.field + "\""), std::string::npos) << message;
      // The wording tells what the field needs, and for the spawners also how many were found.
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // A broken scene must be refused before it replaces the running one; had it taken over, the
    // active scene would no longer be "Whole".
    EXPECT_EQ(engine.activeScene()->name(), "Whole") << "the running scene is unchanged";
  }
}

}  // namespace
}  // namespace fw::test
