// CharacterDamage on the mission's soldiers: hit points and the one kill event, the
// backstab, turning on the attacker below 65 %, the headshot and friendly flags by
// caller, the ragdoll falling on the next frame with a reward at every third death,
// the timed removal of a drop, an NPC without a minimap marker, and an NPC's shot on
// another NPC.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/mission/CoinPickup.h"
#include "kit/explosives/Explosion.h"
#include "kit/npc/BodyPartHitZone.h"
#include "kit/npc/BodyRemover.h"
#include "kit/npc/NPCAttack.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/WeaponPickup.h"
#include "packages/minimap_marker/MinimapMarker.h"
#include "tests/game/damage/DamageFixture.h"

namespace fw::test {
namespace {

class CharacterDamageTest : public DamageFixture {};

TEST_F(CharacterDamageTest, HitPointsAndOneKillEventPerDeath) {
  struct Case {
    const char* what;
    std::vector<float> hits;
    float left;
    size_t kills;
  };
  // Plain hits don't take the hit points below zero: 60 and 60 leave 0, not -20. A hit on a dead
  // soldier changes nothing and raises no second event.
  const Case cases[] = {
      {"30", {30}, 70, 0},
      {"100", {100}, 0, 1},
      {"100, then 30 on the dead", {100, 30}, 0, 1},
      {"60 and 60", {60, 60}, 0, 1},
      {"99.5", {99.5f}, 0.5f, 0},
  };
  float x = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kills.clear();
    // The soldiers of earlier cases stay in the scene, so each new one stands 3 m further along x:
    // -3, 0, 3, 6 and 9.
    CharacterDamage* npc = Soldier(kEnemy, {x += 3, 0, 5});
    ASSERT_TRUE(npc);
    Frames(1);
    for (float h : c.hits) PlainHit(npc, h);
    EXPECT_FLOAT_EQ(npc->hitPoints, c.left);
    EXPECT_EQ(kills.size(), c.kills);
    EXPECT_EQ(npc->isDead, c.kills > 0);
    EXPECT_EQ(Brain(npc)->IsDead(), c.kills > 0);  // the aim ray reads it dead at once
  }
}

TEST_F(CharacterDamageTest, KnifeFromBehindIsABackstab) {
  auto knife = Gun(1);
  // The swing delay is what sets weapon 1 apart from weapon 2 here, so it makes weapon 1 the
  // knife.
  knife->meleeSwingDelay = 0.2f;
  Arm({knife, Gun(2)});
  struct Case {
    const char* what;
    int weapon;
    float playerZ;  // the NPC stands at the origin facing +z
    bool isPlayer;
    float left;
    size_t bulletTimes;
  };
  // A backstab multiplies the hit by 32: 100 - 32 * 10 = -220, which is not held at zero as in the
  // plain-hit test. The other cases take the bare 10 and leave 90. It needs all three together:
  // the knife in hand, the player behind the soldier and a hit that is the player's own.
  const Case cases[] = {
      {"knife from behind", 1, -3, true, -220, 1},
      {"knife from the front", 1, 3, true, 90, 0},
      {"gun from behind", 2, -3, true, 90, 0},
      {"another NPC's hit while the player stands behind with the knife", 1, -3, false, 90, 0},
  };
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    inventory->SelectWeapon(c.weapon, false, true);
    player->transform()->set_position({0, 0.05f, c.playerZ});
    player->bulletTimes.clear();
    CharacterDamage* npc = Soldier(kEnemy, {0, 0, 0});
    // The soldier must not shoot, or its fire could disturb the player between the cases.
    npc->GetComponent<NPCAttack>()->set_enabled(false);
    Frames(2);  // the brain sees where the player stands
    ASSERT_EQ(inventory->currentWeapon, c.weapon);
    if (c.isPlayer) {
      PlayerHit(npc, 10);
    } else {
      // Same damage and same player position as the first case; only the caller differs, so the
      // knife in the player's hand must not count.
      npc->ApplyDamage(10, {0, 0, 1}, {0, 1, -3}, nullptr, false, false, false, nullptr, 0, false);
    }
    EXPECT_FLOAT_EQ(npc->hitPoints, c.left);
    EXPECT_EQ(npc->isDead, c.left <= 0);
    EXPECT_EQ(player->bulletTimes.size(), c.bulletTimes);
    // The size check above doesn't stop the test, so the first entry is read only where one is
    // expected.
    if (c.bulletTimes) {
      EXPECT_FLOAT_EQ(player->bulletTimes[0], npc->sloMoBackstabTime);
    }
    Object::Destroy(npc->gameObject());
    // Destroy takes effect later; the frame clears the spot before the next soldier is placed on
    // it.
    Frames(1);
  }
}

TEST_F(CharacterDamageTest, TurnsOnItsAttackerOnlyBelowSixtyFivePercent) {
  enum class By { Player, PlayersBlast, HostileNpc, FriendlyNpc };
  struct Case {
    const char* what;
    float before;  // hit points when the hit comes (of 100 at the start)
    By by;
    bool ignoreFriendlyFire, huntPlayer;
    bool turns;
  };
  // The limit is compared with the hit points before the hit. At 65 the hit of 1 leaves 64, yet
  // the soldier doesn't turn, because 65 is not below 65; at 64 it does. A blast by the player
  // doesn't turn it even at 10.
  const Case cases[] = {
      {"player's hit at 64", 64, By::Player, false, false, true},
      {"player's hit at 65", 65, By::Player, false, false, false},
      {"player's hit at 64, friendly fire ignored", 64, By::Player, true, false, false},
      {"player's hit at 64 on a hunter of the player", 64, By::Player, false, true, false},
      {"player's blast at 10", 10, By::PlayersBlast, false, false, false},
      {"hostile NPC's hit at 64", 64, By::HostileNpc, false, false, true},
      {"hostile NPC's hit at 65", 65, By::HostileNpc, false, false, false},
      {"same-side NPC's hit at 64", 64, By::FriendlyNpc, false, false, false},
  };
  CharacterDamage* ally = Soldier(kAlly, {6, 0, -5});
  CharacterDamage* otherEnemy = Soldier(kEnemy, {-6, 0, -5});
  // The two bystanders serve only as attackers passed by the test. Left armed, they could wound
  // the soldier and spoil its exact hit points.
  for (auto* d : {ally, otherEnemy}) d->GetComponent<NPCAttack>()->set_enabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CharacterDamage* npc = Soldier(kEnemy, {0, 0, 5}, 180);
    NPCBrain* brain = Brain(npc);
    npc->GetComponent<NPCAttack>()->set_enabled(false);
    brain->ignoreFriendlyFire = c.ignoreFriendlyFire;
    brain->huntPlayer = c.huntPlayer;
    Frames(1);
    brain->damaged = false;  // whatever it saw in its first frame, it has not been hurt
    brain->target = nullptr;
    // Brings the soldier to the case's hit points, for example by 100 - 64 = 36. The hit has no
    // attacker, so it can't itself make the soldier turn.
    PlainHit(npc, 100 - c.before);
    ASSERT_FLOAT_EQ(npc->hitPoints, c.before);
    // Used by the two NPC cases only. The soldier under test is an enemy, so the ally is its
    // hostile attacker and the other enemy is on its own side.
    Transform* from = c.by == By::HostileNpc ? ally->transform() : otherEnemy->transform();
    switch (c.by) {
      case By::Player: PlayerHit(npc, 1); break;
      case By::PlayersBlast: PlayerHit(npc, 1, true); break;
      case By::HostileNpc:
      case By::FriendlyNpc:
        npc->ApplyDamage(1, {0, 0, 1}, from->position(), from, false, false, false, nullptr, 0, false);
        break;
    }
    EXPECT_EQ(brain->damaged, c.turns);
    if (c.turns && c.by == By::Player) {
      EXPECT_EQ(brain->target.Get(), player->gameObject());
      EXPECT_TRUE(brain->playerAttacked);
      // With the player as the target, the NPC reference has to be empty; an NPC attacker fills
      // both target and targetNPC.
      EXPECT_FALSE(brain->targetNPC);
      // For the player the eye height is a quarter of 1.8, so 0.45; for an NPC it is that NPC's
      // own eyeHeight.
      EXPECT_FLOAT_EQ(brain->targetEyeHeight, 1.8f * 0.25f);
    }
    if (c.turns && c.by == By::HostileNpc) {
      EXPECT_EQ(brain->target.Get(), ally->gameObject());
      EXPECT_EQ(brain->targetNPC.Get(), Brain(ally));
      EXPECT_FLOAT_EQ(brain->targetEyeHeight, Brain(ally)->eyeHeight);
    }
    // The time of the attack is noted in every case, including those where the soldier doesn't
    // turn.
    EXPECT_FLOAT_EQ(brain->attackedTime, Time::time());
    Object::Destroy(npc->gameObject());
    Frames(1);
  }
}

TEST_F(CharacterDamageTest, KillFlagsByCallerAndSide) {
  enum class Via { PlayerOnHead, PlayerOnChest, NpcOnHead, PlayersBlastOnHead, PlayersGrenade, Mine };
  struct Case {
    const char* what;
    const char* prefab;
    Via via;
    bool good, headshot;
  };
  // A headshot needs the head zone, the player as the caller and no explosion. The side of the
  // victim has no part in it: an ally's head counts too, and is reported with isGoodNPC set.
  const Case cases[] = {
      {"player's shot on the head", kEnemy, Via::PlayerOnHead, false, true},
      {"player's shot on the chest", kEnemy, Via::PlayerOnChest, false, false},
      {"another NPC's shot on the head", kEnemy, Via::NpcOnHead, false, false},
      {"player's blast reaching the head zone", kEnemy, Via::PlayersBlastOnHead, false, false},
      {"player's grenade", kEnemy, Via::PlayersGrenade, false, false},
      {"a mine", kEnemy, Via::Mine, false, false},
      {"player's shot on an ally's head", kAlly, Via::PlayerOnHead, true, true},
      {"another NPC's shot on an ally", kAlly, Via::NpcOnHead, true, false},
  };
  ExplosionSettings blast;
  // 500 against 100 hit points kills in one call, so the flags come from the call under test.
  blast.damage = 500;
  blast.radius = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kills.clear();
    CharacterDamage* npc = Soldier(c.prefab, {0, 0, 3}, 180);
    npc->GetComponent<NPCAttack>()->set_enabled(false);
    Frames(1);
    // The hits go through the body-part zones instead of straight to CharacterDamage, because the
    // zone is what tells a head from a chest.
    auto* head = npc->transform()->Find("Pelvis/Chest/Head")->gameObject()->GetComponent<BodyPartHitZone>();
    auto* chest = npc->transform()->Find("Pelvis/Chest")->gameObject()->GetComponent<BodyPartHitZone>();
    Transform* me = player->transform();
    const glm::vec3 eye = me->position() + glm::vec3(0, 1.6f, 0);
    switch (c.via) {
      case Via::PlayerOnHead: head->ApplyDamage(500, {0, 0, 1}, eye, me, true, false, false, nullptr, 0, false); break;
      case Via::PlayerOnChest: chest->ApplyDamage(500, {0, 0, 1}, eye, me, true, false, false, nullptr, 0, false); break;
      case Via::NpcOnHead: head->ApplyDamage(500, {0, 0, 1}, eye, me, false, false, false, nullptr, 0, false); break;
      case Via::PlayersBlastOnHead:
        // Differs from the plain head shot only in the explosion flag, which is enough to take the
        // headshot away.
        head->ApplyDamage(500, {0, 0, 1}, eye, me, true, true, false, nullptr, 0, false);
        break;
      case Via::PlayersGrenade:
        // The blast goes off half a metre beside the soldier's feet, well inside its 4 m radius.
        // The mine below uses the same spot but names no attacker and no player.
        Explosion::Detonate(blast, npc->transform()->position() + glm::vec3(0.5f, 0.3f, 0), {.attacker = me, .isPlayer = true});
        break;
      case Via::Mine: Explosion::Detonate(blast, npc->transform()->position() + glm::vec3(0.5f, 0.3f, 0)); break;
    }
    // One death gives one event, for the blasts as well as for the single hits. It is an ASSERT
    // because kills[0] is read next.
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].isGoodNPC, c.good);
    EXPECT_EQ(kills[0].isHeadshot, c.headshot);
    // The ragdoll starts on the frame after the death, so that frame is run before the soldier is
    // destroyed.
    Frames(1);
    Object::Destroy(npc->gameObject());
    Frames(1);
  }
}

TEST_F(CharacterDamageTest, RagdollFallsNextFrameAndEveryThirdDeathDrops) {
  glm::vec3 lastGun{0.0f};
  for (int death = 1; death <= 6; ++death) {
    SCOPED_TRACE(death);
    // The bodies stay on the floor, so the soldiers stand 2.5 m apart, from x = -5 at the first
    // death to 7.5 at the sixth.
    CharacterDamage* npc = Soldier(kEnemy, {-7.5f + 2.5f * death, 0, 4}, 180);
    npc->GetComponent<NPCAttack>()->set_enabled(false);
    Frames(1);
    // Two or more rigid bodies make a soldier die as a ragdoll; with fewer it is swapped for a
    // dead body, as a later test shows.
    ASSERT_GT(npc->bodies.size(), 1u);
    for (auto& b : npc->bodies) EXPECT_TRUE(b->isKinematic());
    // Taken before the hit, because the drop is placed from where the gun was while the soldier
    // still stood.
    lastGun = npc->gunObj->position();
    PlayerHit(npc, 150);
    // The flag, the count and the disabled components change within the ApplyDamage call itself.
    // Only the release of the bodies, the hidden gun and the drop wait for the next frame.
    EXPECT_TRUE(npc->ragdollActive);
    EXPECT_EQ(hub->totalEnemiesKilled, death);
    EXPECT_FALSE(npc->GetComponent<Animator>()->enabled());
    EXPECT_FALSE(Brain(npc)->enabled());
    EXPECT_FALSE(npc->GetComponent<NavAgent>()->enabled());
    EXPECT_FALSE(npc->GetComponent<NPCAttack>()->enabled());
    EXPECT_TRUE(npc->GetComponent<BodyRemover>()->enabled());  // the prefab removes bodies
    EXPECT_FLOAT_EQ(npc->GetComponent<BodyRemover>()->bodyStayTime, npc->bodyStayTime);
    for (auto& b : npc->bodies) EXPECT_TRUE(b->isKinematic());  // not before the next frame
    Frames(1);
    for (auto& b : npc->bodies) EXPECT_FALSE(b->isKinematic());
    EXPECT_FALSE(npc->gunObj->gameObject()->activeSelf());
    // The hub counts deaths over all soldiers, so the third and sixth deaths drop a reward and the
    // other four don't.
    const bool drops = death % 3 == 0;
    ASSERT_EQ(static_cast<bool>(npc->gunInst), drops);
    if (drops) {
      GameObject* drop = npc->gunInst.Get();
      // The drop appears 0.45 m from the gun's last place, along the soldier's forward direction.
      const glm::vec3 expected = lastGun + npc->transform()->forward() * 0.45f;
      EXPECT_LT(glm::distance(drop->transform()->position(), expected), 0.05f);
      // The order has to match selectItem: 0 weapon, 1 health, 2 ammunition, 3 coin. The loop then
      // demands the picked kind and the absence of the other three.
      const bool kinds[] = {drop->GetComponent<WeaponPickup>() != nullptr, drop->GetComponent<HealthPickup>() != nullptr,
                            drop->GetComponent<AmmoPickup>() != nullptr, drop->GetComponent<CoinPickup>() != nullptr};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(kinds[k], npc->selectItem == k) << "reward " << k;
    }
    Seconds(0.3f);
    EXPECT_LT(npc->transform()->Find("Pelvis/Chest/Head")->position().y, 1.4f);  // it is falling
  }
}

TEST_F(CharacterDamageTest, ADroppedRewardGoesAfterItsStayTime) {
  struct Case {
    int reward;  // index into rewardItems: weapon, health, ammunition, coin
    float stayTime;
    bool removed;
  };
  // A positive stay time removes the drop, whichever kind it is; zero and negative values leave it
  // lying.
  const Case cases[] = {{0, 1, true}, {1, 1, true}, {2, 1, true}, {3, 1, true}, {0, -1, false}, {3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reward " << c.reward << ", stay " << c.stayTime);
    // With two kills already counted, this soldier's death is the third and so drops a reward.
    hub->totalEnemiesKilled = 2;
    CharacterDamage* npc = Soldier(kEnemy, {0, 0, 4}, 180);
    npc->GetComponent<NPCAttack>()->set_enabled(false);
    npc->gunStayTime = c.stayTime;
    npc->selectItem = c.reward;  // the pick made when enabled, fixed for the case
    // The index and the prefab are two separate fields, so both are set, or the soldier would hold
    // a pick that doesn't match its item.
    npc->itemToReward = npc->rewardItems[static_cast<size_t>(c.reward)];
    Frames(1);
    PlayerHit(npc, 150);
    Frames(1);
    // A Ref tests false once its object is destroyed, so the checks below can ask whether the drop
    // is gone without touching a dead pointer.
    Ref<GameObject> drop = npc->gunInst;
    ASSERT_TRUE(drop);
    // The two waits bracket the stay time of 1 s: the drop is still there at about 0.9 s and gone
    // at about 1.2 s.
    Seconds(0.9f);
    EXPECT_TRUE(drop && !drop->IsPendingDestroy());
    Seconds(0.3f);
    // A drop already marked for destruction counts as removed, so the result doesn't hang on the
    // frame in which it vanishes.
    EXPECT_EQ(!drop || drop->IsPendingDestroy(), c.removed);
    // The drop outlives its soldier, so it has to be cleared on its own before the next case.
    if (drop) Object::Destroy(drop.Get());
    Object::Destroy(npc->gameObject());
    Frames(1);
  }
}

TEST_F(CharacterDamageTest, MarkerFadesAtDeathAndAnNpcWithoutOneStillDies) {
  for (bool withMarker : {true, false}) {
    SCOPED_TRACE(withMarker ? "with a marker" : "without a marker");
    kills.clear();
    CharacterDamage* npc = Soldier(kEnemy, {0, 0, 4}, 180);
    npc->GetComponent<NPCAttack>()->set_enabled(false);
    auto* marker = npc->GetComponent<MinimapMarker>();
    ASSERT_NE(marker, nullptr);
    // DestroyImmediate, not Destroy: the marker has to be gone before the hit, and a deferred
    // removal would leave that to the frame order.
    if (!withMarker) Object::DestroyImmediate(marker);
    Frames(1);
    PlayerHit(npc, 150);
    EXPECT_EQ(kills.size(), 1u);
    EXPECT_TRUE(npc->ragdollActive);
    if (withMarker) {
      // Fetched again only in the case that kept its marker; in the other the earlier pointer is
      // no longer valid.
      EXPECT_TRUE(npc->GetComponent<MinimapMarker>()->fading());
    }
    Frames(2);
    Object::Destroy(npc->gameObject());
    Frames(1);
  }
}

TEST_F(CharacterDamageTest, AnNpcsShotReachesAnotherNpcAsReceived) {
  // An enemy facing an ally 8 m away shoots it with a sure aim; the ally does not shoot
  // back. Every shot lands on some body-part zone; none is multiplied, none is a
  // headshot, and once the ally is below 65 % it turns on the enemy.
  CharacterDamage* ally = Soldier(kAlly, {0, 0, 8}, 180);
  CharacterDamage* enemy = Soldier(kEnemy, {0, 0, 0});
  ally->GetComponent<NPCAttack>()->set_enabled(false);
  // Neither soldier may walk, or the 8 m between them and the line of fire would change during the
  // test.
  ally->GetComponent<NavAgent>()->set_enabled(false);
  enemy->GetComponent<NavAgent>()->set_enabled(false);
  auto* gun = enemy->GetComponent<NPCAttack>();
  gun->damage = 7;
  gun->accuracy = 1;
  gun->accuracyFalloff = 0;
  gun->minAccuracy = 1;
  // Puts the player some 42 m from the enemy, so that the ally is the target at hand.
  player->transform()->set_position({30, 0.05f, -30});
  ASSERT_TRUE(RunUntil([&] { return Brain(ally)->damaged; }, 10));
  const float taken = 100 - ally->hitPoints;
  // The small offset keeps a sum just under a multiple of 7 from wrapping: 48.999 would give a
  // remainder near 7, while 49.009 gives about 0.009.
  EXPECT_NEAR(std::fmod(taken + 0.01f, 7.0f), 0.01f, 0.02f);  // whole shots of 7
  // Five shots leave 65, which is not below the limit, so the sixth doesn't turn the ally and
  // leaves 58. The seventh finds 58, turns it and leaves 51, under the bound of 58.01.
  EXPECT_LT(ally->hitPoints, 65 - 7 + 0.01f);                 // the shot that turned it found it below 65
  EXPECT_EQ(Brain(ally)->target.Get(), enemy->gameObject());
  EXPECT_EQ(Brain(ally)->targetNPC.Get(), Brain(enemy));
  ASSERT_TRUE(RunUntil([&] { return ally->isDead; }, 10));
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_TRUE(kills[0].isGoodNPC);
  EXPECT_FALSE(kills[0].isHeadshot);
}

// An NPC of one rigid body or none dies as a dead body: a copy of its replacement in
// its pose, pushed, removed later; without a replacement the NPC object stays.
TEST_F(CharacterDamageTest, NpcWithoutRagdollIsReplacedByItsDeadBody) {
  struct Case {
    const char* what;
    bool replacement, explosion, notParent;
  };
  const Case cases[] = {
      {"shot", true, false, false},
      {"blast", true, true, false},
      {"shot, the parent goes", true, false, true},
      {"no replacement", false, false, false},
  };
  GameObject* deadTmpl = engine().Service<PrefabStore>().Get("prefabs/mission/DeadEnemySoldier.json");
  ASSERT_NE(deadTmpl, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kills.clear();
    GameObject* holder = Make("Squad", {0, 0, 0});
    // Built by hand instead of from a soldier prefab, so that it has a capsule, a brain and bones
    // but no set of ragdoll bodies.
    GameObject* root = Make("Gunner", {1, 0, 4}, holder->transform());
    root->transform()->set_rotation(Transform::FromEuler({0, 90, 0}));
    root->set_layer(9);
    auto* capsule = root->AddComponent<CharacterController>();
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    auto* brain = root->AddComponent<NPCBrain>();
    // The bones need the same names and nesting as those in the replacement, because the pose is
    // copied by name.
    Ref<GameObject> chest = Make("Chest", {0, 1.2f, 0}, Make("Pelvis", {0, 0.9f, 0}, root->transform())->transform());
    auto* npc = root->AddComponent<CharacterDamage>();
    npc->removeBody = true;
    npc->bodyStayTime = 4;
    npc->notParent = c.notParent;
    if (c.replacement) npc->deadReplacement = deadTmpl;
    Frames(1);
    // Fewer than two bodies is the condition for the dead-body path; if this failed, the rest
    // would be testing the ragdoll.
    ASSERT_LT(npc->bodies.size(), 2u);
    // Read before the fatal hit, since that hit marks the gunner for destruction.
    const glm::vec3 chestAt = chest->transform()->position();
    npc->ApplyDamage(150, {0, 0, 1}, {1, 1.2f, 0}, nullptr, false, c.explosion, false, nullptr, 0, false);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_TRUE(brain->IsDead());
    EXPECT_FALSE(npc->ragdollActive);
    if (!c.replacement) {
      Frames(1);
      EXPECT_FALSE(root->IsPendingDestroy());
      // The gunner is the holder's child, so destroying the holder clears both.
      Object::Destroy(holder);
      Frames(1);
      continue;
    }
    ASSERT_TRUE(npc->dead);
    // Held as a Ref because the last check asks whether the body has been destroyed.
    Ref<GameObject> body = npc->dead->gameObject();
    EXPECT_EQ(body->transform()->rotation(), root->transform()->rotation());
    Transform* deadChest = body->transform()->Find("Pelvis/Chest");
    EXPECT_LT(glm::distance(deadChest->position(), chestAt), 1e-4f);  // the pose, bone by bone
    auto* remover = body->GetComponent<BodyRemover>();
    EXPECT_TRUE(remover->enabled());
    EXPECT_FLOAT_EQ(remover->bodyStayTime, 4);
    EXPECT_TRUE(root->IsPendingDestroy());
    // With notParent set, the squad object above the gunner goes as well; otherwise it must
    // survive.
    EXPECT_EQ(holder->IsPendingDestroy(), c.notParent);
    Frames(2);
    // Pushed away from where the hit came from (the chest alone for a shot).
    const glm::vec3 v = deadChest->gameObject()->GetComponent<Rigidbody>()->velocity();
    // Projects the chest's velocity on the direction from the hit's origin to the chest: a
    // positive result means it was pushed away, and 0.2 rules out mere jitter.
    EXPECT_GT(glm::dot(v, glm::normalize(chestAt - glm::vec3(1, 1.2f, 0))), 0.2f);
    Seconds(4.5f);
    // After its stay time of 4 s the body first sinks and is removed only later: at about 4.5 s it
    // still exists and is sinking, at about 7 s it is gone.
    EXPECT_TRUE(body && remover->sinking());
    Seconds(2.5f);
    EXPECT_FALSE(body);
    // In the notParent case the holder has already been destroyed together with the gunner.
    if (!c.notParent) Object::Destroy(holder);
    Frames(1);
  }
}

TEST_F(CharacterDamageTest, CopyTransformsRecurseMatchesChildrenByName) {
  GameObject* src = Make("Src", {1, 2, 3});
  src->transform()->set_rotation(Transform::FromEuler({0, 45, 0}));
  GameObject* srcArm = Make("Arm", {0.5f, 0, 0}, src->transform());
  // The arm gets a turn of its own, so copying only the root's rotation would not pass.
  srcArm->transform()->localRotation = Transform::FromEuler({30, 0, 0});
  Make("Hand", {0.3f, 0, 0}, srcArm->transform());
  GameObject* dst = Make("Dst", {0, 0, 0});
  GameObject* dstArm = Make("Arm", {0, 0, 0}, dst->transform());
  GameObject* dstHand = Make("Hand", {0, 0, 0}, dstArm->transform());
  GameObject* dstTail = Make("Tail", {0, -1, 0}, dst->transform());  // no match: stays where it was
  // The roots are paired directly, although their names differ; only the children below them are
  // matched by name.
  CharacterDamage::CopyTransformsRecurse(src->transform(), dst->transform());
  for (auto [a, b] : {std::pair{src, dst}, std::pair{srcArm, dstArm},
                      std::pair{srcArm->transform()->Find("Hand")->gameObject(), dstHand}}) {
    SCOPED_TRACE(b->name());
    EXPECT_LT(glm::distance(a->transform()->position(), b->transform()->position()), 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_GT(std::abs(glm::dot(a->transform()->rotation(), b->transform()->rotation())), 1 - 1e-5f);
  }
  EXPECT_EQ(dstTail->transform()->localPosition, glm::vec3(0, -1, 0));
}

}  // namespace
}  // namespace fw::test
