// Body-part zones: what reaches the NPC's damage component from each caller (the
// player's multiplied hit, headshots only from the player on a zone with a headshot
// sound, everyone else's hit as it came), the headshot sound and bullet time after a
// fatal player hit, and refused zones in scene files.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kit/IKitPlayer.h"
#include "kit/npc/BodyPartHitZone.h"
#include "kit/npc/NPCBrain.h"
#include "tests/kit/npc/RecordingKitPlayer.h"

namespace fw {

// The NPC's damage component as the game's would take hits: records each and dies
// (through the brain) at 0 hit points.
class RecordingNpcDamage : public Behaviour, public IDamageable {
 public:
  // Keeps just what the tests compare; the positions, the attacker and the last flag are dropped.
  // The body pointer is not owned and is valid only while the NPC exists.
  struct Hit {
    float damage;
    bool isPlayer, isExplosion, isHeadshot;
    Rigidbody* body;
    float force;
  };
  std::vector<Hit> hits;
  // Enough to survive every row of the first table, where the largest hit passed on is 40.
  float hitPoints = 100;
  void ApplyDamage(float damage, glm::vec3, glm::vec3, Transform*, bool isPlayer, bool isExplosion, bool isHeadshot,
                   Rigidbody* hitBody, float bodyForce, bool) override {
    // Recorded before the death check, so the fatal hit is in the list too, and so are hits on a
    // corpse.
    hits.push_back({damage, isPlayer, isExplosion, isHeadshot, hitBody, bodyForce});
    hitPoints -= damage;
    // Needs an NPCBrain on the same object. The hit points never rise again, so every later hit on
    // the corpse comes through here once more.
    if (hitPoints <= 0) GetComponent<NPCBrain>()->LeaveRegistry();
  }
};
FW_COMPONENT(RecordingNpcDamage);

FW_COMPONENT(RecordingKitPlayer);

namespace test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BodyPartHitZoneTest : public ::testing::Test {
 protected:
  // The engine member already exists when this body creates objects. Terminal logging is switched
  // off for the test and back on in the destructor. The headshot clip is 800 samples at 8000 Hz,
  // 0.1 s, short enough to end within a row's clean-up.
  BodyPartHitZoneTest() {
    Log::SetTerminal(false);
    headshot = AudioClip::FromFloat("Headshot", 8000, 1, std::vector<float>(800, 0.2f));
    player = GameObject::Create("Player")->AddComponent<RecordingKitPlayer>();
    player->transform()->set_position({0, 1.6f, -5});
  }
  ~BodyPartHitZoneTest() override { Log::SetTerminal(true); }

  struct Npc {
    RecordingNpcDamage* damage;
    BodyPartHitZone* head;
    BodyPartHitZone* arm;
  };
  // The brain and the damage component go on the root before the zones are added beneath it. Each
  // zone shares its object with a collider and a kinematic body, which is the body that hits are
  // expected to report.
  Npc MakeNpc(const glm::vec3& at) {
    GameObject* root = GameObject::Create("Soldier");
    root->transform()->set_position(at);
    root->AddComponent<NPCBrain>();
    auto* dmg = root->AddComponent<RecordingNpcDamage>();
    auto zone = [&](const char* name, float mult, float force, bool withSound) {
      GameObject* g = GameObject::Create(name, root->transform());
      g->AddComponent<SphereCollider>();
      g->AddComponent<Rigidbody>()->set_isKinematic(true);
      auto* z = g->AddComponent<BodyPartHitZone>();
      z->multiplier = mult;
      z->bodyForce = force;
      // The head alone gets a sound, and that is what makes it count for headshots. Both zones
      // have a bullet time chance of 1, so chance plays no part and an arm kill without bullet
      // time is down to the missing sound.
      if (withSound) z->headshotSound = headshot;
      z->sloMoChance = 1;
      z->sloMoTime = 0.7f;
      return z;
    };
    return {dmg, zone("Head", 4, 3, true), zone("UpperArm.L", 0.5f, 1, false)};
  }
  // Counts the one-shot sound objects still alive. Destruction is deferred, so an object already
  // marked for it can still be found by tag and must be left out.
  int OneShots() {
    int n = 0;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Untagged"))
      if (g->name() == "One shot audio" && !g->IsPendingDestroy()) ++n;
    return n;
  }
  // Declared first, so it is built before and destroyed after the clip and the pointers that rely
  // on it.
  Engine engine;
  AudioClipPtr headshot;
  RecordingKitPlayer* player = nullptr;
};

TEST_F(BodyPartHitZoneTest, WhatEachCallerPassesOn) {
  struct Case {
    const char* what;
    bool head, isPlayer, isExplosion;
    float damage;
    float passed;
    bool headshot;
  };
  // The player's damage is scaled by the zone: 10 * 4 = 40 on the head, 10 * 0.5 = 5 on an arm.
  // Everyone else's passes unchanged, so 30 from the mine stays 30. An explosion by the player
  // still counts as a headshot here.
  const Case cases[] = {
      {"player on the head", true, true, false, 10, 40, true},
      {"player on an arm", false, true, false, 10, 5, false},
      {"player's explosion on the head", true, true, true, 10, 40, true},
      {"another NPC on the head", true, false, false, 10, 10, false},
      {"another NPC on an arm", false, false, false, 10, 10, false},
      {"a mine on the head", true, false, true, 30, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Npc npc = MakeNpc({0, 0, 0});
    BodyPartHitZone* z = c.head ? npc.head : npc.arm;
    // The headshot flag goes in as false, the body as null and the force as 0, so the values
    // checked below can only have come from the zone.
    z->ApplyDamage(c.damage, {0, 0, 1}, {0, 1.6f, -5}, player->transform(), c.isPlayer, c.isExplosion, false, nullptr,
                   0, false);
    ASSERT_EQ(npc.damage->hits.size(), 1u);
    const auto& h = npc.damage->hits[0];
    EXPECT_FLOAT_EQ(h.damage, c.passed);
    EXPECT_EQ(h.isPlayer, c.isPlayer);
    EXPECT_EQ(h.isExplosion, c.isExplosion);
    EXPECT_EQ(h.isHeadshot, c.headshot);
    EXPECT_EQ(h.body, z->body());
    EXPECT_FLOAT_EQ(h.force, z->bodyForce);
    EXPECT_EQ(OneShots(), 0);  // nobody died
    Object::Destroy(npc.damage->gameObject());
    // Destroy takes effect during a frame; this step clears the NPC away before the next row
    // builds another at the same place.
    engine.Step(kFrame);
  }
}

TEST_F(BodyPartHitZoneTest, FatalPlayerHeadshotPlaysOnceAndStartsBulletTime) {
  struct Case {
    const char* what;
    glm::vec3 npcAt;
    bool isPlayer, isExplosion, head;
    int sounds, bulletTimes;
  };
  // The player stands at z = -5, so these NPCs are 10 m away, and 35 m in the row from afar. Each
  // row differs from the first in one condition, which is enough to silence both effects.
  const Case cases[] = {
      {"player's kill within reach", {0, 0, 5}, true, false, true, 1, 1},
      {"player's kill from afar", {0, 0, 30}, true, false, true, 0, 0},
      {"player's explosive kill", {0, 0, 5}, true, true, true, 0, 0},
      {"another NPC's kill", {0, 0, 5}, false, false, true, 0, 0},
      {"player's kill on an arm", {0, 0, 5}, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->bulletTimes.clear();
    Npc npc = MakeNpc(c.npcAt);
    BodyPartHitZone* z = c.head ? npc.head : npc.arm;
    // The first hit kills in every row: 250 * 4 on the head, 250 * 0.5 = 125 on an arm and a plain
    // 250 from others all exceed 100 hit points. The two that follow must add neither a sound nor
    // bullet time.
    for (int i = 0; i < 3; ++i)  // the fatal hit and two on the corpse
      z->ApplyDamage(250, {0, 0, 1}, player->transform()->position(), player->transform(), c.isPlayer, c.isExplosion,
                     false, nullptr, 0, false);
    EXPECT_EQ(OneShots(), c.sounds);
    // Must stop the test on a mismatch, because element 0 is read next.
    ASSERT_EQ(static_cast<int>(player->bulletTimes.size()), c.bulletTimes);
    if (c.bulletTimes) {
      EXPECT_FLOAT_EQ(player->bulletTimes[0], 0.7f);
    }
    Object::Destroy(npc.damage->gameObject());
    // 60 frames are 1 s, ten times the clip's length, and they also carry out the Destroy above.
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);  // the one-shot ends
    EXPECT_EQ(OneShots(), 0);
  }
}

TEST_F(BodyPartHitZoneTest, ZoneUnderAnotherZonePassesTheHitStraightToTheNpc) {
  // A soldier's head bone sits under its chest bone: the head's hit must reach the NPC
  // once, multiplied once, with its headshot, not through the chest's zone.
  Npc npc = MakeNpc({0, 0, 0});
  // Now the arm's zone is the first damage receiver above the head. A hit routed through it would
  // arrive as 10 * 4 * 0.5 = 20 instead of 40.
  npc.head->transform()->SetParent(npc.arm->transform(), false);
  npc.head->ApplyDamage(10, {0, 0, 1}, {0, 1.6f, -5}, player->transform(), true, false, false, nullptr, 0, false);
  ASSERT_EQ(npc.damage->hits.size(), 1u);
  EXPECT_FLOAT_EQ(npc.damage->hits[0].damage, 10 * npc.head->multiplier);
  EXPECT_TRUE(npc.damage->hits[0].isHeadshot);
  EXPECT_EQ(npc.damage->hits[0].body, npc.head->body());
}

TEST_F(BodyPartHitZoneTest, RefusedZonesNameTheFileAndPath) {
  struct Case {
    const char* rootComponents;
    const char* zoneComponents;
    const char* path;  // null: loads
    const char* expected;
  };
  // The path points at the fields of the zone component, so its index follows the zone's place in
  // the list: 0 in the first row, 1 in the second. The last row lists the Rigidbody after the zone
  // and still loads, so the check cannot depend on the order of components.
  const Case cases[] = {
      {R"([{"type": "NPCBrain"}])", R"([{"type": "BodyPartHitZone", "fields": {"multiplier": 4}}])",
       "/objects/0/children/0/components/0/fields", "with a Rigidbody"},
      {"[]", R"([{"type": "Rigidbody"}, {"type": "BodyPartHitZone"}])", "/objects/0/children/0/components/1/fields",
       "has an NPCBrain"},
      {R"([{"type": "NPCBrain"}])", R"([{"type": "BodyPartHitZone"}, {"type": "Rigidbody"}])", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoneComponents);
    const std::string text = std::string(R"({"objects": [{"name": "Soldier", "components": )") + c.rootComponents +
                             R"(, "children": [{"name": "Head", "components": )" + c.zoneComponents + "}]}]}";
    Scene scene("Bad", -1);
    try {
      SceneLoader::BuildScene(scene, nlohmann::json::parse(text), "prefabs/Soldier.json");
      EXPECT_EQ(c.path, nullptr) << "loaded";
    } catch (const DataError& e) {
      // Has to end the test for a row that should load, since the checks below would use null
      // pointers as strings.
      ASSERT_NE(c.path, nullptr) << e.what();
      EXPECT_EQ(e.file(), "prefabs/Soldier.json");
      EXPECT_EQ(e.jsonPath(), c.path);
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace fw
