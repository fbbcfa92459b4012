// The kit's pickups on the kit test range: the trigger tells the player in and out,
// "PickUpItem" applies the item and removes it (or not), the timed removal waits its
// time in simulated seconds and hands the pooled decals on the item back to the pool.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include <glm/geometric.hpp>
#include "kit/IKitPlayer.h"
#include "kit/effects/ObjectPool.h"
#include "kit/effects/PoolItem.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/FoodPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/IWeaponReceiver.h"
#include "kit/pickups/WeaponPickup.h"
#include "tests/kit/NullKitPlayer.h"
#include "tests/support/GameFixture.h"

namespace fw::test {

// The player side as the pickups see it: heals, hunger and thirst by name, weapons.
class PickupRecordingPlayer : public NullKitPlayer, public IWeaponReceiver {
 public:
  // Each call adds one entry, so the tests can check both the amounts and how often a pickup
  // reached the player.
  std::vector<float> heals, hunger, thirst;
  std::vector<int> weaponsGiven;
  std::vector<std::pair<int, int>> ammoGiven;
  // Answer of GiveWeapon. When false, the weapon is refused and nothing is recorded in
  // weaponsGiven.
  bool acceptWeapons = true;

  void HealPlayer(float amount, bool hungryThirsty) override {
    // The pickups are expected to heal with this flag off; the check runs on each heal, whichever
    // test caused it.
    EXPECT_FALSE(hungryThirsty);
    heals.push_back(amount);
  }
  // Answering false for each number means a pickup never finds its weapon already carried.
  bool HasWeapon(int) const override { return false; }
  bool GiveWeapon(int n) override {
    if (acceptWeapons) weaponsGiven.push_back(n);
    return acceptWeapons;
  }
  bool GiveAmmo(int n, int rounds) override {
    ammoGiven.emplace_back(n, rounds);
    return true;
  }
  void UpdateHunger(float amount) { hunger.push_back(amount); }
  void UpdateThirst(float amount) { thirst.push_back(amount); }
  // UpdateHunger and UpdateThirst override nothing from the interfaces, so a pickup can reach them
  // only by these registered names. Renaming a string here cuts off the food test's hunger and
  // thirst values.
  static void RegisterMethods(MethodTable& m) {
    m.Add("UpdateHunger", &PickupRecordingPlayer::UpdateHunger);
    m.Add("UpdateThirst", &PickupRecordingPlayer::UpdateThirst);
  }
};
FW_COMPONENT(PickupRecordingPlayer);

namespace {

const glm::vec3 kSpot(200.0f, 0.0f, 0.0f);

class PickupTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadScene(BuildIndexOf("scenes/KitTestRange.json"));
    // The player the pickups are used by, away from the range's own objects.
    playerObject_ = GameObject::Create("Recorded Player");
    playerObject_->transform()->set_position(kSpot + glm::vec3(0, 0, -2));
    player_ = playerObject_->AddComponent<PickupRecordingPlayer>();
  }
  // The tests' listeners capture their locals: they must be gone before the scene's
  // teardown raises its last trigger exits.
  void TearDown() override {
    // The tests add their listeners with the fixture as the key, so one removal for each event
    // finds them although the lambdas were written inside the tests.
    PickupItem::OnPlayerEnter.Remove(this);
    PickupItem::OnPlayerExit.Remove(this);
    PickupItem::OnTimedRemoval.Remove(this);
    GameFixture::TearDown();
  }

  // Builds a pickup of kind T standing on `at`. The trigger box is 1.2 high and centred 0.6 up, so
  // it reaches from 0 to 1.2 above that point. T is added last, when the tag, layer and trigger
  // are already in place.
  template <class T>
  T* Item(const std::string& name, glm::vec3 at = kSpot) {
    GameObject* g = GameObject::Create(name);
    g->set_tag("Usable");
    g->set_layer(11);
    g->transform()->set_position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1.2f, 1.2f, 1.2f};
    box->center = {0, 0.6f, 0};
    return g->AddComponent<T>();
  }
  // Sends the use message from the item's own object upwards, with the recorded player as the one
  // who takes it.
  void Use(PickupItem* item) { item->gameObject()->SendMessageUpwards("PickUpItem", playerObject_); }

  GameObject* playerObject_ = nullptr;
  PickupRecordingPlayer* player_ = nullptr;
};

TEST_F(PickupTest, TheTriggerTellsThePlayerInAndOut) {
  // The range's own player walks through the range's health pickup.
  auto* item = Find("Health Pickup")->GetComponent<HealthPickup>();
  GameObject* walker = Find("Player");
  auto* capsule = walker->GetComponent<CharacterController>();
  ASSERT_NE(item, nullptr);
  int entered = 0, left = 0;
  // Both events are static and report for any pickup, so the listeners count only calls that name
  // this item.
  PickupItem::OnPlayerEnter.Add(this, [&](PickupItem* p) { entered += p == item; });
  PickupItem::OnPlayerExit.Add(this, [&](PickupItem* p) { left += p == item; });
  FixedSteps(2);
  EXPECT_FALSE(item->playerInside());
  // The direction is taken once, at the start. The walker therefore keeps a straight line through
  // the pickup and out at the far side instead of turning back to its centre.
  const glm::vec3 step = glm::normalize(item->transform()->position() - walker->transform()->position()) * 0.08f;
  // Moves the capsule one step and reports whether the item sees the player. RunUntil polls it, so
  // each poll is also a step; the small downward part presses the capsule to the floor.
  auto walk = [&] {
    capsule->Move(glm::vec3(step.x, -0.02f, step.z));
    return item->playerInside();
  };
  ASSERT_TRUE(RunUntil(walk, 3.0f, "the player to walk into the pickup"));
  EXPECT_EQ(entered, 1);
  ASSERT_TRUE(RunUntil([&] { return !walk(); }, 3.0f, "the player to walk out of it"));
  // Still one: walking about inside the trigger must not raise the enter event again.
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
}

TEST_F(PickupTest, PickUpItemAppliesEachKindAndRemovesItWhenAskedTo) {
  auto* health = Item<HealthPickup>("Medkit");
  health->healthToAdd = 25;
  auto* ammo = Item<AmmoPickup>("Rounds");
  ammo->weaponNumber = 3;
  ammo->ammoToAdd = 30;
  auto* food = Item<FoodPickup>("Ration");
  food->hungerAmt = -30;
  food->thirstAmt = -10;
  auto* rack = Item<WeaponPickup>("Rack Gun");
  rack->weaponNumber = 4;
  rack->removeOnUse = false;
  // The refs are taken before use, because the raw pointers of removed items must not be followed
  // afterwards. A ref to a destroyed object tests false.
  Ref<GameObject> healthAlive(health->gameObject()), ammoAlive(ammo->gameObject()),
      foodAlive(food->gameObject()), rackAlive(rack->gameObject());
  Frames(1);
  for (PickupItem* p : std::initializer_list<PickupItem*>{health, ammo, food, rack}) Use(p);
  Frames(1);

  // Comparing whole lists also catches repeats: a second heal would give {25, 25} and fail.
  EXPECT_EQ(player_->heals, std::vector<float>{25});
  EXPECT_EQ(player_->ammoGiven, (std::vector<std::pair<int, int>>{{3, 30}}));
  EXPECT_EQ(player_->hunger, std::vector<float>{-30});
  EXPECT_EQ(player_->thirst, std::vector<float>{-10});
  EXPECT_EQ(player_->weaponsGiven, std::vector<int>{4});
  // The rack gun is marked as taken even though removeOnUse is off and its object stays.
  EXPECT_TRUE(rack->weaponTaken);
  EXPECT_FALSE(healthAlive);
  EXPECT_FALSE(ammoAlive);
  EXPECT_FALSE(foodAlive);
  EXPECT_TRUE(rackAlive) << "a rack weapon stays for the next taker";
}

TEST_F(PickupTest, AWeaponTheInventoryRefusesStaysAndActivateObjectDoesNotTakeTwice) {
  auto* gun = Item<WeaponPickup>("Gun");
  gun->weaponNumber = 10;
  Ref<GameObject> alive(gun->gameObject());
  // GiveWeapon now returns false, and the pickup must neither mark itself taken nor remove itself.
  player_->acceptWeapons = false;
  Frames(1);
  Use(gun);
  Frames(1);
  EXPECT_TRUE(alive) << "refused: still lying there";
  EXPECT_FALSE(gun->weaponTaken);

  player_->acceptWeapons = true;
  auto* ammo = Item<AmmoPickup>("Box");
  // Keeps the box in place after the first message, so that removal cannot be what stops the
  // second one from giving ammo.
  ammo->removeOnUse = false;
  Frames(1);
  // The use ray sends both messages in one frame: the item is used once.
  ammo->gameObject()->SendMessageUpwards("PickUpItem", playerObject_);
  ammo->gameObject()->SendMessageUpwards("ActivateObject");
  // No frame runs between the two messages, so the item itself has to ignore the second; otherwise
  // there would be two entries.
  EXPECT_EQ(player_->ammoGiven.size(), 1u);
}

TEST_F(PickupTest, TimedRemovalWaitsItsTimeAndHandsTheDecalsBackToThePool) {
  ObjectPool* pool = ObjectPool::Instance.Get();
  ASSERT_NE(pool, nullptr);
  GameObject* decalPrefab = GameObject::Create("Decal Prefab");
  decalPrefab->AddComponent<PoolItem>()->attachable = true;
  decalPrefab->GetComponent<PoolItem>()->lifetime = 0;
  decalPrefab->SetActive(false);
  // The pool is asked by prefab: this same pointer goes to Spawn and to both CountOut calls.
  const GameObject* decal = decalPrefab;

  auto* item = Item<AmmoPickup>("Dropped Rounds");
  Ref<GameObject> alive(item->gameObject());
  int removed = 0;
  PickupItem::OnTimedRemoval.Add(this, [&](PickupItem* p) { removed += p == item; });
  Frames(1);
  std::vector<Ref<GameObject>> marks;
  // Places three decals at x offsets 0, 0.1 and 0.2, half a metre up, attached to the item's
  // transform.
  for (int i = 0; i < 3; ++i)
    marks.emplace_back(pool->Spawn(decal, kSpot + glm::vec3(0.1f * static_cast<float>(i), 0.5f, 0), glm::quat(1, 0, 0, 0),
                                item->transform()));
  EXPECT_EQ(pool->CountOut(decal), 3);

  item->gameObject()->SendMessage("DestroyWeapon", 2.0f);
  // Simulated time at the request; the later bounds measure the delay from here.
  const float start = Time::time();
  // Stops 0.1 s short of the 2 s delay, to show that the item is not removed early.
  Seconds(1.9f);
  EXPECT_TRUE(alive);
  EXPECT_EQ(removed, 0);
  ASSERT_TRUE(RunUntil([&] { return !alive; }, 1.0f, "the timed removal"));
  EXPECT_GT(Time::time() - start, 2.0f);
  // Frames are discrete, so the removal may come up to two frames late, but no later.
  EXPECT_LT(Time::time() - start, 2.0f + 2 * kFrame);
  EXPECT_EQ(removed, 1);
  // The decals were attached to the item and would be destroyed along with it, so they have to be
  // moved back under the pool first. The loop checks that each one still exists, is parked and has
  // the pool as parent.
  EXPECT_EQ(pool->CountOut(decal), 0);
  for (const Ref<GameObject>& m : marks) {
    ASSERT_TRUE(m) << "the decals outlive the item";
    EXPECT_TRUE(m->GetComponent<PoolItem>()->parked());
    EXPECT_EQ(m->transform()->parent(), pool->transform());
  }
}

TEST_F(PickupTest, TimedRemovalStandsStillWhileTheGameIsPaused) {
  auto* item = Item<HealthPickup>("Paused Medkit");
  Ref<GameObject> alive(item->gameObject());
  Frames(1);
  item->DestroyWeapon(1.0f);
  Time::set_timeScale(0.0f);
  // Three times the delay passes at time scale zero, which would remove the item if the wait ran
  // on real time.
  Seconds(3.0f);
  EXPECT_TRUE(alive);
  Time::set_timeScale(1.0f);
  // The full second is still to wait after the pause; 1.1 s covers it with a small margin.
  Seconds(1.1f);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace fw::test
