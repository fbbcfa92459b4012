// A mission scene whose player lacks a kit part the start-up needs stops with one
// data error naming the object and the part (the program's status 2), instead of
// failing somewhere in the middle of the mission.
#include "engine/core/DataError.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

class PlayerSceneDataTest : public PlayerFixture {};

TEST_F(PlayerSceneDataTest, AMissingKitPartIsNamedWithThePlayerObject) {
  struct Case {
    const char* what;
    bool prefab, npcManager;
    const char* expected;
  };
  const Case cases[] = {
      {"bare player object", false, true, "Camera"},
      {"no NPC Manager", true, false, "NPC Manager"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.npcManager) GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    GameObject* hero = nullptr;
    if (c.prefab) {
      hero = GameObject::Instantiate(engine().Service<PrefabStore>().Get("prefabs/player/Player.json"),
                                     glm::vec3(0), glm::quat(1, 0, 0, 0));
    } else {
      hero = GameObject::Create("Player");
      hero->AddComponent<FPSPlayer>();
    }
    try {
      Frames(1);
      ADD_FAILURE() << "the start-up ran on";
    } catch (const DataError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("\"Player\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    Object::DestroyImmediate(hero);
    if (GameObject* m = GameObject::Find(NPCRegistry::kObjectName)) Object::DestroyImmediate(m);
  }
}

}  // namespace
}  // namespace fw::test
