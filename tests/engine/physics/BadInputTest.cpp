// Scene files with physics values that cannot work: one DataError naming the file, the
// JSON path and what was expected (the program then stops with status 2).
#include "engine/core/DataError.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Ragdoll.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace fw::test {
namespace {

// Adds nothing to PhysicsFixture; it only gives the test below its own suite name.
class BadInputTest : public PhysicsFixture {};

// Each row's component is placed first on "Thing", which is why the expected paths all begin with
// /objects/0/components/0. Building the scene must throw for a bad row, and the error's parts are
// then compared with the row; a row with a null path must load without throwing.
TEST_F(BadInputTest, TableOfBadValues) {
  struct Case {
    const char* component;  // one component of the object "Thing" (with a child "Bone")
    const char* path;       // null: loads
    const char* expected;
  };
  // The capsule rows fail because a radius of 0.5 needs a height of at least 1.0, and 0.8 and 0.5
  // are both less. A mass of 0 is refused for a dynamic body but loads for a kinematic one. 1e39
  // is a valid JSON number yet beyond the largest float, about 3.4e38, and must still end in the
  // same range error. In the ragdoll rows only "Bone" exists as a child, so "Arm" and "Nobody"
  // cannot be found.
  const Case cases[] = {
      {R"({"type": "BoxCollider", "fields": {"size": [1, 0, 1]}})", "/objects/0/components/0/fields/size",
       "three sizes above 0"},
      {R"({"type": "BoxCollider", "fields": {"size": [1, -2, 1]}})", "/objects/0/components/0/fields/size",
       "three sizes above 0"},
      {R"({"type": "SphereCollider", "fields": {"radius": 0}})", "/objects/0/components/0/fields/radius",
       "a radius above 0"},
      {R"({"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 0.8}})",
       "/objects/0/components/0/fields/height", "at least the diameter"},
      {R"({"type": "CapsuleCollider", "fields": {"direction": 3}})", "/objects/0/components/0/fields/direction",
       "0 (x), 1 (y) or 2 (z)"},
      {R"({"type": "CharacterController", "fields": {"radius": 0.5, "height": 0.5}})",
       "/objects/0/components/0/fields/height", "at least the diameter"},
      {R"({"type": "Rigidbody", "fields": {"mass": 0}})", "/objects/0/components/0/fields/mass", "a mass above 0"},
      {R"({"type": "Rigidbody", "fields": {"mass": -1, "isKinematic": false}})", "/objects/0/components/0/fields/mass",
       "a mass above 0"},
      {R"({"type": "Rigidbody", "fields": {"mass": 0, "isKinematic": true}})", nullptr, nullptr},
      {R"({"type": "PhysicsSettings", "fields": {"gravity": [0, -2000, 0]}})",
       "/objects/0/components/0/fields/gravity", "within ±1000"},
      {R"({"type": "PhysicsSettings", "fields": {"gravity": [0, 1e39, 0]}})",
       "/objects/0/components/0/fields/gravity", "within ±1000"},
      {R"({"type": "PhysicsSettings", "fields": {"worldFloor": -2e6}})", "/objects/0/components/0/fields/worldFloor",
       "a height within"},
      {R"({"type": "PhysicsSettings", "fields": {"gravity": [0, -3.7, 0], "worldFloor": -50}})", nullptr, nullptr},
      {R"({"type": "Ragdoll", "fields": {"joints": [{"body": "Bone", "connectedBody": "Arm"}]}})",
       "/objects/0/components/0/fields/joints/0/connectedBody", "the path of a child with a Rigidbody"},
      {R"({"type": "Ragdoll", "fields": {"joints": [{"body": "Nobody", "connectedBody": "Bone"}]}})",
       "/objects/0/components/0/fields/joints/0/body", "the path of a child with a Rigidbody"},
      {R"({"type": "Ragdoll", "fields": {"joints": [{"body": "Bone", "connectedBody": "", "type": "ball"}]}})",
       "/objects/0/components/0/fields/joints/0/type", "\"coneTwist\" or \"hinge\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // The kinematic bodies on "Thing" and "Bone" are there for the ragdoll rows: with them in
    // place, the one wrong entry in the row is what gets reported.
    const std::string text = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component +
                             R"(, {"type": "Rigidbody", "fields": {"isKinematic": true}}], "children": [
        {"name": "Bone", "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}]}]}]})";
    // A new scene for each row, since a build that throws may leave some objects behind.
    Scene scene("Bad", -1);
    try {
      SceneLoader::BuildScene(scene, nlohmann::json::parse(text), "scenes/Bad.json");
      // Reached only when nothing was thrown, so a row that expected an error fails here.
      EXPECT_EQ(c.path, nullptr) << "loaded";
    } catch (const DataError& e) {
      // Must stop the test, not just note a failure: the comparisons below would otherwise use
      // null pointers.
      ASSERT_NE(c.path, nullptr) << e.what();
      EXPECT_EQ(e.file(), "scenes/Bad.json");
      EXPECT_EQ(e.jsonPath(), c.path);
      // The path has to match in full, but the expectation only has to contain the row's text, so
      // its wording can grow around that.
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
    }
  }
}

}  // namespace
}  // namespace fw::test
