// The game's player's weapons on the mission soldiers: the knife's swing on a back kills
// at once (32 times the knife's hit) and starts the player's bullet time, on a front it
// takes the knife's hit only; one rifle round on a head (zone ×4) kills with a headshot;
// every reward drop falls to the floor and its trigger sees the player walk in.
#include "engine/nav/NavAgent.h"
#include "game/core/MissionEvents.h"
#include "game/mission/CoinPickup.h"
#include "game/mission/CustomCharacterController.h"
#include "game/player/CharacterDamage.h"
#include "kit/npc/NPCAttack.h"
#include "kit/pickups/PickupItem.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

class PlayerWeaponsTest : public PlayerFixture {};

TEST_F(PlayerWeaponsTest, SwingOnTheBackKillsWithBulletTimeOnTheFrontTakesTheHit) {
  struct Case {
    const char* what;
    float yaw;  // the soldier's; the player looks along +z
    bool backstab;
  };
  const Case cases[] = {{"on its back", 0, true}, {"on its front", 180, false}};
  Build();
  // The soldier stands on a block, so the player's swing meets its chest, not its head.
  GameObject* block = GameObject::Create("Block");
  block->transform()->localPosition = {0, 0.25f, 1.3f};
  auto* box = block->AddComponent<BoxCollider>();
  box->size = {1, 0.5f, 1};
  box->set_enabled(false);
  box->set_enabled(true);
  Seconds(2.2f);  // weapon actions wait for the load grace
  WeaponBehavior* knife = inventory->At(7);
  ASSERT_NE(knife, nullptr);
  knife->haveWeapon = true;
  inventory->SelectWeapon(7, false, true);
  Frames(2);
  ASSERT_EQ(inventory->currentWeapon, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* tmpl = engine().Service<PrefabStore>().Get("prefabs/mission/EnemySoldier.json");
    ASSERT_NE(tmpl, nullptr);
    GameObject* s = GameObject::Instantiate(tmpl, {0, 0.5f, 1.3f}, Transform::FromEuler({0, c.yaw, 0}));
    s->GetComponent<NPCAttack>()->set_enabled(false);
    s->GetComponent<NavAgent>()->set_enabled(false);
    auto* npc = s->GetComponent<CharacterDamage>();
    Frames(2);
    reader->firePress = reader->fireHold = true;
    Frames(1);
    reader->firePress = reader->fireHold = false;
    Seconds(0.4f);  // the swing lands 0.2 s after the press
    const float hit = knife->damage;
    if (c.backstab) {
      EXPECT_TRUE(npc->isDead);
      EXPECT_FLOAT_EQ(npc->hitPoints, 100 - 32 * hit);
      EXPECT_TRUE(player->bulletTimeActive);
    } else {
      EXPECT_FALSE(npc->isDead);
      EXPECT_FLOAT_EQ(npc->hitPoints, 100 - hit);
      EXPECT_FALSE(player->bulletTimeActive);
    }
    Object::Destroy(s);
    Seconds(3);  // bullet time runs out
  }
}

TEST_F(PlayerWeaponsTest, TheRifleOnTheHeadKillsWithAHeadshot) {
  struct Case {
    const char* what;
    const char* prefab;
    float height;  // the soldier's feet; the player's eyes are at 1.7 m
    bool good, headshot;
  };
  const Case cases[] = {
      {"enemy's head", "prefabs/mission/EnemySoldier.json", 0.08f, false, true},
      {"ally's head", "prefabs/mission/AllySoldier.json", 0.08f, true, true},
  };
  std::vector<std::pair<bool, bool>> kills;
  MissionEvents::OnNPCKilled.Add(this, [&](bool good, bool head) { kills.emplace_back(good, head); });
  Build();
  Seconds(2.2f);
  ASSERT_EQ(inventory->currentWeapon, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kills.clear();
    GameObject* tmpl = engine().Service<PrefabStore>().Get(c.prefab);
    GameObject* s = GameObject::Instantiate(tmpl, {0, c.height, 2.5f}, Transform::FromEuler({0, 180, 0}));
    s->GetComponent<NPCAttack>()->set_enabled(false);
    s->GetComponent<NavAgent>()->set_enabled(false);
    auto* npc = s->GetComponent<CharacterDamage>();
    Frames(2);
    reader->firePress = reader->fireHold = true;
    Frames(1);
    reader->firePress = reader->fireHold = false;
    Frames(2);
    EXPECT_TRUE(npc->isDead) << npc->hitPoints;
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].first, c.good);
    EXPECT_EQ(kills[0].second, c.headshot);
    Object::Destroy(s);
    Seconds(3);
  }
  MissionEvents::OnNPCKilled.Remove(this);
}

TEST_F(PlayerWeaponsTest, EveryDropLandsAndItsTriggerSeesTheGamesPlayer) {
  Build();
  auto* hub = GameObject::Create("Pickup Hub")->AddComponent<CustomCharacterController>();
  for (const char* drop : {"WeaponDrop", "HealthDrop", "AmmoDrop", "CoinDrop"}) {
    SCOPED_TRACE(drop);
    hero->transform()->set_position({0, 0.05f, 0});
    GameObject* tmpl = engine().Service<PrefabStore>().Get(std::string("prefabs/mission/drops/") + drop + ".json");
    ASSERT_NE(tmpl, nullptr);
    GameObject* item = GameObject::Instantiate(tmpl, {0, 1.2f, 3}, glm::quat(1, 0, 0, 0));
    Ref<GameObject> alive = item;
    const int coins = hub->totalCoinsPickedUp;
    const bool coin = item->GetComponent<CoinPickup>() != nullptr;
    int entered = 0;
    auto* pickup = item->GetComponent<PickupItem>();
    if (pickup) PickupItem::OnPlayerEnter.Add(this, [&](PickupItem* p) { entered += p == pickup; });
    Seconds(1.5f);
    EXPECT_NEAR(item->transform()->position().y, 0.0f, 0.1f);  // fell to the floor
    reader->moveY = 1;  // walk onto it
    Seconds(1.0f);
    reader->moveY = 0;
    EXPECT_GT(hero->transform()->position().z, 3.0f);  // walked through it
    if (pickup) {
      EXPECT_EQ(entered, 1);
    }
    EXPECT_EQ(hub->totalCoinsPickedUp, coins + (coin ? 1 : 0));  // a coin is taken by touch
    EXPECT_EQ(!alive, coin);
    PickupItem::OnPlayerEnter.Remove(this);
    if (alive) Object::Destroy(alive.Get());
    Frames(1);
  }
}

}  // namespace
}  // namespace fw::test
