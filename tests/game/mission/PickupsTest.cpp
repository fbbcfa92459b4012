// Pickups and weapon gifts: a coin by touch, the health and grenade buttons shown,
// used and hidden, a grenade pickup timing out while the player stands in it, the
// number-10 weapon rule, one gift box hiding all, the pickup notice, and the two small
// timing components.
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIManager.h"
#include "game/mission/CoinPickup.h"
#include "game/mission/CustomCharacterController.h"
#include "game/mission/ItemRotationScript.h"
#include "game/mission/TimedDestroy.h"
#include "game/mission/WeaponBoxGift.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/weapons/WeaponBehavior.h"
#include "kit/weapons/WeaponData.h"
#include "kit/weapons/WeaponInventory.h"
#include "tests/game/mission/MissionFixture.h"
#include "tests/kit/NullKitPlayer.h"

namespace fw::test {

// The player as the hub sees it: heals and grenades picked up.
class HubRecordingPlayer : public NullKitPlayer {
 public:
  // Amounts are kept in call order, so one comparison with a vector checks both how much was
  // healed and that it happened once.
  std::vector<float> heals;
  int grenades = 0;
  void HealPlayer(float amount, bool) override { heals.push_back(amount); }
  void PickupGrenade() { ++grenades; }
  // PickupGrenade is reached by name through the method table, not as an override like HealPlayer.
  // The string must keep matching the name the caller sends.
  static void RegisterMethods(MethodTable& m) { m.Add("PickupGrenade", &HubRecordingPlayer::PickupGrenade); }
};
FW_COMPONENT(HubRecordingPlayer);

namespace {

// The order is a contract. The hub's onPickupImages is filled from this array, and the tests
// expect index 0 for a coin, 1 for a grenade and 2 for health.
const char* const kPictures[] = {"textures/Coin", "textures/Grenade", "textures/Health"};

// The constructor builds a small mission without loading a scene: notice, player, inventory, gift
// boxes, then the hub that ties them together. A test places its own items with Item, walks the
// player into them with WalkUntil and reads the result from the hub, the recorder and the notice.
class PickupsTest : public MissionFixture {
 protected:
  // Build order matters here. The UI needs the notice, the gift boxes need the inventory, and the
  // hub needs both the player and the inventory's children.
  PickupsTest() {
    // The notice: an image with a text below it, hidden.
    notice_ = GameObject::Create("Notice");
    rect_ = notice_->AddComponent<ui::RectTransform>();
    // The rest position is away from the origin, so a notice that came back to zero instead of to
    // its start would fail the comparisons with it.
    rect_->anchoredPosition = {40.0f, 300.0f};
    notice_->AddComponent<ui::Image>();
    GameObject::Create("Text", notice_->transform())->AddComponent<ui::Text>()->set_text("+1");
    notice_->SetActive(false);

    // The player: a capsule tagged "Player" on layer 8, with the recording player and
    // an inventory of weapons 1, 4 and 10 under it.
    player_ = Build("Player", [&](GameObject* g) {
      g->set_tag("Player");
      g->set_layer(8);
      // The player starts clear of an item at the origin. An Item box reaches x = -0.6 and the
      // capsule radius is 0.4, so they meet near x = -1, about three units from here.
      g->transform()->set_position({-4, 0, 0});
      auto* cc = g->AddComponent<CharacterController>();
      cc->radius = 0.4f;
      cc->height = 1.8f;
      cc->center = {0, 0.9f, 0};
      recorder_ = g->AddComponent<HubRecordingPlayer>();
    });
    Build("Weapons", [&](GameObject* w) {
      inventory_ = w->AddComponent<WeaponInventory>();
      // Weapon 10 is the fourth child, so a currentWeapon of 10 means the weapon number and not a
      // position in the list.
      for (int number : {0, 1, 4, 10}) {
        // A separate data object is made per weapon, so values set for one do not leak into the
        // others.
        auto d = std::make_shared<WeaponData>();
        d->weaponNumber = number;
        d->bulletsPerClip = d->bulletsToReload = 30;
        d->ammo = 20;
        // A reserve of 20 plus a clip of 30 exceeds this maximum, so a refill by one clip meets
        // the cap: min(20 + 30, 40) = 40.
        d->maxAmmo = 40;
        d->fireRate = 0.1f;
        // Number 10 starts out not owned, which lets a test see it being granted.
        d->haveWeapon = number != 10;
        GameObject* g = GameObject::Create("Weapon " + std::to_string(number), w->transform());
        g->AddComponent<WeaponBehavior>()->data = d;
      }
    }, player_->transform());

    Build("UI", [&](GameObject* g) {
      ui_ = g->AddComponent<UIManager>();
      ui_->onPickupShow = notice_;
      for (int i = 0; i < 3; ++i) {
        GameObject* box = GameObject::Create("Gift " + std::to_string(i));
        // The boxes start hidden, so finding them active one frame into a test shows that the
        // mission start revealed them.
        box->SetActive(false);
        box->AddComponent<ui::Button>();
        auto* gift = box->AddComponent<WeaponBoxGift>();
        gift->playerWeapons = inventory_;
        // Boxes 0 and 1 offer weapon 1 and box 2 offers weapon 4, so the weapon in hand tells
        // which box was pressed.
        gift->weaponIndex = i == 2 ? 4 : 1;
        ui_->giftBoxes.emplace_back(box);
      }
    });
    Build("Hub", [&](GameObject* g) {
      hub_ = g->AddComponent<CustomCharacterController>();
      // Pairs each hub field with an object name, so one loop can create the three buttons and
      // store them through the member pointers.
      for (auto [field, name] : {std::pair{&hub_->pickupBtn, "Gun Button"}, std::pair{&hub_->pickupHealthBtn, "Health Button"},
                                 std::pair{&hub_->pickupGrenadeBtn, "Grenade Button"}}) {
        GameObject* b = GameObject::Create(name);
        *field = b->AddComponent<ui::Button>();
        // Hidden at first, so a button seen active later was shown by a pickup.
        b->SetActive(false);
      }
      hub_->fpsPlayer = player_;
      // The lookup relies on the child name put together in the inventory loop above. If one
      // changes, the other must too.
      hub_->cq16Pickup_Weapon = inventory_->gameObject()->transform()->Find("Weapon 10")->gameObject()->GetComponent<WeaponBehavior>();
      hub_->onPickupImages.assign(std::begin(kPictures), std::end(kPictures));
    });
    FixedSteps(2);
  }

  // Creates a trigger box at `at` and adds the pickup component T last, when the collider is
  // already configured. The returned pointer dies with the pickup, so tests hold a Ref to its
  // object to see it go.
  template <class T>
  T* Item(const std::string& name, glm::vec3 at) {
    GameObject* g = GameObject::Create(name);
    g->set_layer(11);
    g->transform()->set_position(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1.2f, 1.2f, 1.2f};
    // Half the height up, so the box stands on the item's position and spans 0 to 1.2 in y, where
    // it overlaps a player standing on the same level.
    box->center = {0, 0.6f, 0};
    box->set_enabled(false);  // the size takes effect through a re-enable
    box->set_enabled(true);
    return g->AddComponent<T>();
  }

  // Walks the player toward `to` (x and z) until `done` holds; fails after 5 s.
  bool WalkUntil(glm::vec3 to, const std::function<bool()>& done, const std::string& what) {
    auto* capsule = player_->GetComponent<CharacterController>();
    return RunUntil(
        [&] {
          glm::vec3 d = to - player_->transform()->position();
          d.y = 0;
          // The 0.05 dead zone keeps normalize away from a zero vector and lets the player come to
          // rest. From 0.12 away, one step of 0.08 leaves 0.04 and the walking stops.
          if (glm::length(d) > 0.05f) capsule->Move(glm::normalize(d) * 0.08f);
          // Checked after the step, and also once the player has arrived, so a condition that
          // needs more time can still come true.
          return done();
        },
        5.0f, what);
  }
  // Reads the button's own flag, which is what the pickups switch, whatever state its parents are
  // in.
  bool Shown(const Ref<ui::Button>& b) const { return b->gameObject()->activeSelf(); }
  std::string NoticePicture() const { return notice_->GetComponent<ui::Image>()->sprite; }

  GameObject* notice_ = nullptr;
  ui::RectTransform* rect_ = nullptr;
  GameObject* player_ = nullptr;
  HubRecordingPlayer* recorder_ = nullptr;
  WeaponInventory* inventory_ = nullptr;
  UIManager* ui_ = nullptr;
  CustomCharacterController* hub_ = nullptr;
};

TEST_F(PickupsTest, ACoinIsCollectedByTouch) {
  GameObject* coin = GameObject::Create("Coin");
  coin->transform()->set_position({0, 0, 0});
  auto* box = coin->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {0.6f, 1.0f, 0.6f};
  box->center = {0, 0.5f, 0};
  box->set_enabled(false);
  box->set_enabled(true);
  coin->AddComponent<CoinPickup>();
  // A Ref turns false when its object is destroyed. The raw pointer could not be tested for that.
  Ref<GameObject> alive(coin);
  // The goal lies beyond the coin, so the player walks through it and no button press is involved.
  ASSERT_TRUE(WalkUntil({2, 0, 0}, [&] { return !alive; }, "the coin to be taken"));
  EXPECT_EQ(hub_->totalCoinsPickedUp, 1);
  EXPECT_TRUE(notice_->activeSelf());
  EXPECT_EQ(NoticePicture(), kPictures[0]);
}

TEST_F(PickupsTest, HealthButtonIsShownUsedAndHidden) {
  auto* medkit = Item<HealthPickup>("Medkit", {0, 0, 0});
  Ref<GameObject> alive(medkit->gameObject());
  EXPECT_FALSE(Shown(hub_->pickupHealthBtn));
  ASSERT_TRUE(WalkUntil({0, 0, 0}, [&] { return Shown(hub_->pickupHealthBtn); }, "the health button"));
  // Presses the button through its event, with no pointer input. The frame that follows gives the
  // pickup time to act on it and be destroyed.
  hub_->pickupHealthBtn->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(recorder_->heals, std::vector<float>{200.0f});
  EXPECT_FALSE(alive);
  EXPECT_FALSE(Shown(hub_->pickupHealthBtn)) << "the used pickup's button goes with it";
  EXPECT_EQ(NoticePicture(), kPictures[2]);

  // Another one walked through without pressing.
  Item<HealthPickup>("Second Medkit", {3, 0, 0});
  ASSERT_TRUE(WalkUntil({3, 0, 0}, [&] { return Shown(hub_->pickupHealthBtn); }, "the second health button"));
  // The second box ends at x = 3.6, so the capsule is clear of it near x = 4, well before the goal
  // at 6. The heal count below must still be one.
  ASSERT_TRUE(WalkUntil({6, 0, 0}, [&] { return !Shown(hub_->pickupHealthBtn); }, "the button to hide on leaving"));
  EXPECT_EQ(recorder_->heals.size(), 1u);
}

TEST_F(PickupsTest, GrenadeButtonGivesAGrenadeAndHides) {
  auto* box = Item<AmmoPickup>("Grenades", {0, 0, 0});
  Ref<GameObject> alive(box->gameObject());
  ASSERT_TRUE(WalkUntil({0, 0, 0}, [&] { return Shown(hub_->pickupGrenadeBtn); }, "the grenade button"));
  hub_->pickupGrenadeBtn->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(recorder_->grenades, 1);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(Shown(hub_->pickupGrenadeBtn));
  EXPECT_EQ(NoticePicture(), kPictures[1]);
}

TEST_F(PickupsTest, AGrenadePickupTimingOutWhileInsideGoesAndHidesItsButton) {
  auto* box = Item<AmmoPickup>("Dropped Grenade", {0, 0, 0});
  Ref<GameObject> alive(box->gameObject());
  ASSERT_TRUE(WalkUntil({0, 0, 0}, [&] { return Shown(hub_->pickupGrenadeBtn); }, "the grenade button"));
  // Starts the pickup's removal by message name with a delay of 3 seconds. The checks at 2.9 and
  // 3.1 seconds bracket that moment.
  box->gameObject()->SendMessage("DestroyWeapon", 3.0f);
  Seconds(2.9f);
  EXPECT_TRUE(alive);
  EXPECT_TRUE(Shown(hub_->pickupGrenadeBtn));
  Seconds(0.2f);
  EXPECT_FALSE(alive);
  // The player never left the trigger, so the button has to be hidden by the pickup's removal and
  // not by an exit.
  EXPECT_FALSE(Shown(hub_->pickupGrenadeBtn));
  EXPECT_EQ(recorder_->grenades, 0);
}

TEST_F(PickupsTest, OnlyANumberTenWeaponPickupCompletesAPickup) {
  auto* other = Item<WeaponPickup>("Rifle On The Floor", {0, 0, 0});
  other->weaponNumber = 4;
  Ref<GameObject> otherAlive(other->gameObject());
  ASSERT_TRUE(WalkUntil({0, 0, 0}, [&] { return Shown(hub_->pickupBtn); }, "the weapon button"));
  hub_->pickupBtn->onClick.Invoke();
  EXPECT_TRUE(hub_->isPickUpGun);
  // The player stands in the number-4 pickup for a full second with the press pending, long enough
  // for a wrong completion to show.
  Seconds(1);
  EXPECT_TRUE(otherAlive);
  EXPECT_FALSE(other->weaponTaken);
  EXPECT_TRUE(hub_->isPickUpGun) << "the press stays pending";

  WeaponBehavior* granted = hub_->cq16Pickup_Weapon.Get();
  // Emptied so that the 10 rounds found later can only come from the grant. The reserve is read
  // before the grant for the same reason.
  granted->bulletsLeft = 0;
  const int reserve = granted->ammo;
  auto* gun = Item<WeaponPickup>("Special Gun", {3, 0, 0});
  gun->weaponNumber = 10;
  Ref<GameObject> gunAlive(gun->gameObject());
  // No second press is made. The one left pending at the first weapon completes this pickup on
  // contact.
  ASSERT_TRUE(WalkUntil({3, 0, 0}, [&] { return !gunAlive; }, "the number-10 pickup to be taken"));
  EXPECT_FALSE(hub_->isPickUpGun);
  EXPECT_TRUE(granted->haveWeapon);
  EXPECT_TRUE(granted->selectable);
  EXPECT_EQ(granted->bulletsLeft, 10);
  EXPECT_EQ(granted->ammo, std::min(reserve + granted->bulletsPerClip, granted->maxAmmo));
  Seconds(1);
  EXPECT_EQ(inventory_->currentWeapon, 10);
  EXPECT_TRUE(otherAlive);
}

TEST_F(PickupsTest, TheGrantedWeaponIsTakenAwayOnceItRunsDry) {
  WeaponBehavior* granted = hub_->cq16Pickup_Weapon.Get();
  granted->haveWeapon = granted->selectable = true;
  hub_->isPickUpGun = true;
  struct Case {
    int magazine, reserve;
    bool kept;
  };
  // The weapon stays while either the magazine or the reserve holds a round. The dry case must
  // come last, because it clears the ownership flags and the loop does not set them again.
  for (const Case& c : {Case{3, 0, true}, Case{0, 5, true}, Case{0, 0, false}}) {
    granted->bulletsLeft = c.magazine;
    granted->ammo = c.reserve;
    granted->gameObject()->SetActive(true);
    hub_->CheckPickUpGunsDetails();
    EXPECT_EQ(granted->haveWeapon, c.kept) << c.magazine << "/" << c.reserve;
    EXPECT_EQ(granted->selectable, c.kept);
    EXPECT_EQ(hub_->isPickUpGun, c.kept);
  }
}

TEST_F(PickupsTest, OneGiftBoxChosenHidesAll) {
  Frames(1);
  for (const auto& box : ui_->giftBoxes) ASSERT_TRUE(box->activeSelf()) << "shown when the mission starts";
  // Choosing earlier than this would not switch the weapon, and the check on currentWeapon would
  // fail.
  Seconds(2.5f);  // the inventory takes weapon choices after its load grace
  ui_->giftBoxes[2]->GetComponent<ui::Button>()->onClick.Invoke();
  for (const auto& box : ui_->giftBoxes) EXPECT_FALSE(box->activeSelf());
  Seconds(1);
  EXPECT_EQ(inventory_->currentWeapon, 4);
}

TEST_F(PickupsTest, TheNoticeRisesFadesAndReturnsAndASecondPickupRestartsIt) {
  // Copied before the notice moves, since the animation changes anchoredPosition itself.
  const glm::vec2 rest = rect_->anchoredPosition;
  hub_->CoinPickup();
  EXPECT_TRUE(notice_->activeSelf());
  Seconds(0.3f);
  EXPECT_LT(rect_->anchoredPosition.y, rest.y) << "rising (the UI's y points down)";
  EXPECT_EQ(notice_->GetComponent<ui::Image>()->color.a, 1.0f);
  // 0.8 seconds in, the notice is past the middle of its one-second rise, so its alpha must have
  // dropped below 1.
  Seconds(0.5f);
  const float raised = rect_->anchoredPosition.y;
  EXPECT_LT(notice_->GetComponent<ui::Image>()->color.a, 1.0f) << "fading over the second half";
  EXPECT_EQ(notice_->GetComponentInChildren<ui::Text>(true)->color, notice_->GetComponent<ui::Image>()->color);

  hub_->HealthPickup();  // while the notice runs
  EXPECT_EQ(rect_->anchoredPosition, rest) << "restarted from its rest position";
  EXPECT_EQ(NoticePicture(), kPictures[2]);
  Seconds(0.5f);
  // y shrinks as the notice rises. Had the restart begun at the raised place, half a second of
  // rising would put y clearly below `raised`.
  EXPECT_GT(rect_->anchoredPosition.y, raised - 1.0f) << "the restart did not take the raised place as its rest";
  Seconds(1.0f);
  EXPECT_FALSE(notice_->activeSelf());
  EXPECT_EQ(rect_->anchoredPosition, rest);
  EXPECT_EQ(hub_->originalPositionPickupImage, glm::vec3(rest, 0.0f));
}

TEST_F(PickupsTest, TheNoticeHidesAfterItsSecondAndAFifthOfAnother) {
  hub_->CoinPickup();
  // The two checks at 1.15 and 1.25 seconds lie on either side of the 1.2 seconds the notice stays
  // up.
  Seconds(1.15f);
  EXPECT_TRUE(notice_->activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(notice_->activeSelf());
}

TEST_F(PickupsTest, TimedDestroyWaitsGameTime) {
  GameObject* shell = nullptr;
  Build("Shell", [&](GameObject* g) {
    shell = g;
    g->AddComponent<TimedDestroy>()->duration = 3.0f;
  });
  Ref<GameObject> alive(shell);
  Seconds(1);
  Time::set_timeScale(0.0f);
  Seconds(5);  // paused: frames run, game time stands
  EXPECT_TRUE(alive);
  Time::set_timeScale(1.0f);
  // Game time is now 1 + 1.9 = 2.9 seconds, just short of the duration. The next 0.2 seconds take
  // it to 3.1, and the five paused seconds add nothing.
  Seconds(1.9f);
  EXPECT_TRUE(alive);
  Seconds(0.2f);
  EXPECT_FALSE(alive);
}

TEST_F(PickupsTest, ItemRotationSpinsPerRealSecondAndStandsStillWhenPaused) {
  auto* spin = GameObject::Create("Coin Spin")->AddComponent<ItemRotationScript>();
  const glm::vec3 ahead(0, 0, 1);
  auto yaw = [&] {
    // The heading is taken from the turned forward vector: 0 degrees along +z, growing toward +x.
    // A turn of 50 degrees stays far from the wrap at 180, so plain subtraction works.
    const glm::vec3 f = spin->transform()->rotation() * ahead;
    return glm::degrees(std::atan2(f.x, f.z));
  };
  struct Case {
    float scale;
    float expectedDegrees;  // over one real second
  };
  // Half speed still expects 50 degrees, because the spin follows real time. A scale of zero is
  // the exception and stops it.
  for (const Case& c : {Case{1.0f, 50.0f}, Case{0.5f, 50.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.scale);
    spin->transform()->set_rotation(glm::quat(1, 0, 0, 0));
    Time::set_timeScale(c.scale);
    const float before = yaw();
    const double start = Time::unscaledTimeAsDouble();
    while (Time::unscaledTimeAsDouble() - start < 1.0 - 1e-6) Frames(1);
    // The margin of 2.5 degrees equals 0.05 seconds of turning at 50 degrees per second, which
    // absorbs a frame more or less.
    EXPECT_NEAR(yaw() - before, c.expectedDegrees, 2.5f);
  }
  Time::set_timeScale(1.0f);
}

}  // namespace
}  // namespace fw::test
