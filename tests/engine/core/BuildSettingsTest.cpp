/*
 * Checks how build.json supplies the scene list and the layer names, and what holds when it is
 * absent, broken or malformed. Each test writes its file through SceneFiles and then asks through
 * LayerMask, SceneManager or BuildSettings::Get. Layer lookups fall back to built-in names when
 * the file can't be used, whereas asking for scenes throws a DataError naming the place.
 */
#include <gtest/gtest.h>

#include "engine/core/BuildSettings.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::test {
namespace {

TEST(BuildSettingsTest, LayerNamesHoldBeforeAnySceneIsLookedUp) {
  SceneFiles files;
  // A layer's number is its position in the array, and empty strings hold the unnamed places:
  // seven of them put Player at 8, four more put NPC Parts at 13.
  files.Write("build.json", R"({"scenes": [], "layers": ["Default", "", "", "", "", "", "", "", "Player", "", "", "", "", "NPC Parts"]})");
  Engine engine;
  EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("NPC Parts"), 13);
  EXPECT_EQ(LayerMask::LayerToName(13), "NPC Parts");
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), -1) << "the file's table replaces the built-in one";
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // Bits 0 and 13 give 0x1 + 0x2000; the unknown name adds no bit.
  EXPECT_EQ(LayerMask::GetMask({"Default", "NPC Parts", "Nope"}).value, 0x2001u);
}

TEST(BuildSettingsTest, AFolderWithoutBuildFileHasTheBuiltInLayers) {
  SceneFiles files;
  Engine engine;
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_THROW(SceneManager::sceneCountInBuildSettings(), DataError);
}

TEST(BuildSettingsTest, AFailedReadIsReportedEveryTimeUntilTheFileIsMended) {
  SceneFiles files;
  files.Write("build.json", R"({"scenes": ["scenes/a.json"], )");
  Engine engine;  // a broken file does not stop the engine; the scene list reports it
  // The second attempt shows that the first failure is not remembered as an empty but valid list.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      SceneManager::sceneCountInBuildSettings();
      ADD_FAILURE() << "a broken build.json read as a scene list";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), "build.json");
      EXPECT_NE(std::string(e.what()).find("valid JSON"), std::string::npos) << e.what();
    }
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5) << "built-in names meanwhile";
  }
  // The same engine keeps running: the next scene query reads the mended file, and its layer table
  // then replaces the built-in one, so UI is gone.
  files.Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"], "layers": ["Default"]})");
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::ScenePath(1), "scenes/b.json");
  EXPECT_EQ(LayerMask::NameToLayer("UI"), -1);
}

TEST(BuildSettingsTest, MalformedFilesNameThePlace) {
  struct Case {
    std::string text, path, expected;
  };
  std::string tooMany = "[";
  // Builds 33 names, L0 to L32, one more than the 32 layers allowed.
  for (int i = 0; i < 33; ++i) tooMany += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
  tooMany += "]";
  // For a repeated name the path points at the later entry, 3, and the message gives the index of
  // the earlier one, 2.
  const std::vector<Case> cases = {
      {R"([])", "/", "an object"},
      {R"({"layers": []})", "/scenes", "an array of scene paths"},
      {R"({"scenes": [1]})", "/scenes/0", "a scene path"},
      {R"({"scenes": [], "layer": []})", "/layer", "one of scenes, layers"},
      {R"({"scenes": [], "layers": "Default"})", "/layers", "at most 32"},
      {R"({"scenes": [], "layers": )" + tooMany + "}", "/layers", "at most 32"},
      {R"({"scenes": [], "layers": ["Default", 3]})", "/layers/1", "a layer name"},
      {R"({"scenes": [], "layers": ["Default", "", "Player", "Player"]})", "/layers/3", "\"Player\" is layer 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SceneFiles files;
    files.Write("build.json", c.text);
    try {
      BuildSettings::Get();
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // An error about the whole document has an empty JSON path, written as "/" in the table.
      EXPECT_EQ(e.jsonPath().empty() ? "/" : e.jsonPath(), c.path) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace fw::test
