// The soldier prefabs: each side's brain, a ragdoll of eleven kinematic bodies held by
// ten joints with a hit zone on every body (head ×4 with its headshot sound, limbs
// below 1), helmet, gun with its sound, voice, marker and remover, every animator
// state; and the ragdoll switched from kinematic (standing) to dynamic (falling).
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "kit/npc/BodyPartHitZone.h"
#include "kit/npc/BodyRemover.h"
#include "kit/npc/NPCAttack.h"
#include "kit/npc/NPCBrain.h"
#include "packages/minimap_marker/MinimapMarker.h"

namespace fw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads the real prefab files through the engine's PrefabStore, so these tests check the data as
// well as the code that reads it.
class SoldierPrefabTest : public ::testing::Test {
 protected:
  SoldierPrefabTest() { Log::SetTerminal(false); }
  ~SoldierPrefabTest() override { Log::SetTerminal(true); }
  GameObject* Make(const std::string& path) {
    // The quaternion takes w first, so this is no rotation and the soldier stands upright at the
    // origin.
    return GameObject::Instantiate(engine.Service<PrefabStore>().Get(path), {0, 0, 0}, glm::quat(1, 0, 0, 0));
  }
  Engine engine;
};

TEST_F(SoldierPrefabTest, EachSideHasWhatAnNpcNeeds) {
  struct Case {
    const char* path;
    int faction;
    bool followOnUse;
  };
  // Both sides go through the same checks; only the faction and whether the soldier follows on use
  // differ.
  for (const Case& c : {Case{"prefabs/npc/EnemySoldier.json", 2, false}, Case{"prefabs/npc/AllySoldier.json", 1, true}}) {
    SCOPED_TRACE(c.path);
    GameObject* s = Make(c.path);
    engine.Step(kFrame);
    auto* brain = s->GetComponent<NPCBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->faction, c.faction);
    EXPECT_EQ(brain->followOnUse, c.followOnUse);
    EXPECT_EQ(s->layer(), 9);

    // The argument includes inactive objects, so a switched-off body part would be checked too.
    auto bodies = s->GetComponentsInChildren<Rigidbody>(true);
    EXPECT_GE(bodies.size(), 10u);
    for (Rigidbody* b : bodies) {
      SCOPED_TRACE(b->gameObject()->name());
      // While the soldier stands, its bodies must not be moved by the physics, or the ragdoll
      // would collapse under the living NPC.
      EXPECT_TRUE(b->isKinematic());
      EXPECT_EQ(b->gameObject()->layer(), 13);
      EXPECT_EQ(b->gameObject()->tag(), "Flesh");
      auto* zone = b->GetComponent<BodyPartHitZone>();
      ASSERT_NE(zone, nullptr);
      const std::string& bone = b->gameObject()->name();
      if (bone == "Head") {
        EXPECT_FLOAT_EQ(zone->multiplier, 4.0f);
        EXPECT_NE(zone->headshotSound, nullptr);
        EXPECT_NE(b->transform()->Find("Helmet"), nullptr);
      } else {
        EXPECT_EQ(zone->headshotSound, nullptr);
      }
      // Matches by part of the name, so upper and lower limbs of both sides, such as UpperArm.R
      // and LowerArm.R, are covered.
      if (bone.find("Arm") != std::string::npos || bone.find("Leg") != std::string::npos) {
        EXPECT_LT(zone->multiplier, 1.0f);
      }
    }
    auto* ragdoll = s->GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->joints.size(), 10u);
    EXPECT_EQ(ragdoll->activeJoints(), 10);

    // The full path from the root also pins the bone hierarchy: renaming or moving a bone breaks
    // this lookup.
    Transform* gun = s->transform()->Find("Pelvis/Chest/UpperArm.R/LowerArm.R/Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_NE(gun->gameObject()->GetComponent<AudioSource>()->clip, nullptr);
    EXPECT_NE(s->GetComponent<AudioSource>(), nullptr);  // the voice
    auto* attack = s->GetComponent<NPCAttack>();
    ASSERT_NE(attack, nullptr);
    // The attack must point at the gun's own source; the one on the root is the voice.
    EXPECT_EQ(attack->gunSound.Get(), gun->gameObject()->GetComponent<AudioSource>());
    EXPECT_EQ(attack->muzzle.Get(), gun->Find("Muzzle")->gameObject());
    ASSERT_TRUE(attack->muzzleFlash);
    EXPECT_FALSE(attack->flashShown());
    EXPECT_NE(s->GetComponent<MinimapMarker>(), nullptr);
    ASSERT_NE(s->GetComponent<BodyRemover>(), nullptr);
    // The remover is present but switched off, so a living soldier is not taken away.
    EXPECT_FALSE(s->GetComponent<BodyRemover>()->enabled());
    EXPECT_NE(s->GetComponent<CharacterController>(), nullptr);

    auto* animator = s->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* state : {"Idle", "Walk", "Run", "Aim", "Fire", "Reload", "Hit", "Death"}) {
      // Play has to accept the name and IsInState has to confirm it at once, with no frame in
      // between.
      EXPECT_TRUE(animator->Play(state)) << state;
      EXPECT_TRUE(animator->IsInState(state)) << state;
    }
    Object::Destroy(s);
    engine.Step(kFrame);
  }
}

// Runs the same soldier twice on the same floor, so the difference in head height comes only from
// the switch to dynamic.
TEST_F(SoldierPrefabTest, RagdollStandsWhileKinematicAndFallsWhenDynamic) {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->set_position({0, -0.5f, 0});
  auto* floorBox = floor->AddComponent<BoxCollider>();
  floorBox->size = {40, 1, 40};
  floorBox->set_enabled(false);  // a new size takes effect when the collider is enabled again
  floorBox->set_enabled(true);
  for (bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "kinematic");
    GameObject* s = Make("prefabs/npc/EnemySoldier.json");
    engine.Step(kFrame);
    if (dynamic) {
      // Death: the capsule and the animator leave the body to the physics.
      s->GetComponent<CharacterController>()->set_enabled(false);
      // A running animator would go on posing the bones and work against the fall.
      s->GetComponent<Animator>()->set_enabled(false);
      s->GetComponent<Ragdoll>()->SetKinematic(false);
    }
    // 120 frames are two seconds, time enough for the body to fall.
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);
    Transform* head = s->transform()->Find("Pelvis/Chest/Head");
    Transform* chest = s->transform()->Find("Pelvis/Chest");
    if (dynamic) {
      EXPECT_LT(head->position().y, 0.8f);
      // A low head alone could also have come loose; staying within 0.7 m of the chest shows the
      // joint held.
      EXPECT_LT(glm::distance(head->position(), chest->position()), 0.7f);  // held by its joint
    } else {
      // The standing pass keeps the head above 1.4 m, well clear of the 0.8 m limit that counts as
      // fallen.
      EXPECT_GT(head->position().y, 1.4f);
    }
    Object::Destroy(s);
    engine.Step(kFrame);
  }
}

}  // namespace
}  // namespace fw::test
