// Weapon inventory: the acceptance conditions, a switch by number and back, the
// injection chain and the off-hand grenade throw with a recording player, the settings
// read at mission start, a number it does not hold, and the designer's weapon data.
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "kit/movement/MovementController.h"
#include "tests/kit/KitFixture.h"

namespace fw::test {
namespace {

// Starts with a floor and a player but no weapons, so a test can still write settings such as
// GameGunIndex before Standard() arms the player. Tests then wait 2.1 s or more, because the
// inventory refuses weapon actions within 2 s of the load.
class WeaponInventoryTest : public KitFixture {
 protected:
  void SetUp() override {
    Floor();
    Player();
  }
  // Hands, two guns, the grenade weapon (11) and the injector (12).
  WeaponInventory* Standard() {
    // The order given to Arm fixes the positions: 0, 1, 2, 3, 4 hold the numbers 0, 1, 2, 11, 12.
    // Position and number agree only for the first three, which matters to tests that mix number
    // keys with SetWeapon().
    auto hands = Gun(0);
    hands->unarmed = true;
    auto grenade = Gun(11);
    grenade->isGrenade = true;
    grenade->isLauncher = true;
    grenade->displayName = "Frag";
    // Not selectable keeps the weapon out of the next/previous cycle, and not counted keeps it out
    // of totalWeapons, which is 2 for this set of five.
    grenade->selectable = false;
    grenade->countsToTotal = false;
    auto injector = Gun(12);
    injector->selectable = false;
    injector->countsToTotal = false;
    return Arm({hands, Gun(1), Gun(2), grenade, injector});
  }
  // Takes the key as a pointer to member, so one helper serves each number key. The flag is up for
  // one frame only, and the switch it starts is still running on return.
  void PressNumber(bool KitInput::*key) {
    input->*key = true;
    Frames(1);
    input->*key = false;
  }
};

// Each refused case breaks one condition and keeps the others, so a failure points at the
// condition that was not checked.
TEST_F(WeaponInventoryTest, AcceptsWeaponActionsOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    float sinceLoad;
    float timeScale;
    bool toggleCamera, holding, switching;
    bool accepts;
  };
  const Case cases[] = {
      {"all conditions hold", 2.5f, 1, false, false, false, true},
      {"within 2 s of the load", 1.5f, 1, false, false, false, false},
      {"time scale 0", 2.5f, 0, false, false, false, false},
      {"camera toggle held", 2.5f, 1, true, false, false, false},
      {"holding an object", 2.5f, 1, false, true, false, false},
      {"a switch running", 2.5f, 1, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the scene for each case. The old objects go at once, before new ones with the same
    // names are made, and the wait below starts from a new arming.
    for (const char* n : {"Player", "Floor"})
      if (GameObject* g = GameObject::Find(n)) Object::DestroyImmediate(g);
    Floor();
    GameObject* p = Player();
    auto* move = p->AddComponent<MovementController>();
    Standard();
    // Runs before the time scale is changed, so the seconds since the load pass at normal speed
    // even in the case with scale 0.
    Seconds(c.sinceLoad);
    input->toggleCameraHold = c.toggleCamera;
    move->holdingObject = c.holding;
    // Only the flag is set and no switch is under way, so the test has to clear it again below.
    if (c.switching) inventory->switching = true;
    Time::set_timeScale(c.timeScale);
    EXPECT_EQ(inventory->Accepts(), c.accepts);
    // And what it means: "Select Weapon 2" switches only when accepted.
    input->selectWeap2Press = true;
    // The press lasts this single frame, under the conditions of the case.
    Frames(1);
    input->selectWeap2Press = false;
    // Scale and flag are restored after the press is gone, so an accepted switch has time to
    // finish while a refused one cannot start late. In the 1.5 s case the clock passes 2 s during
    // the 0.6 s wait, and weapon 1 must still be in hand.
    Time::set_timeScale(1);
    inventory->switching = false;
    Seconds(0.6f);
    EXPECT_EQ(inventory->currentWeapon, c.accepts ? 2 : 1);
  }
}

// A switch lowers the old weapon, then raises the new one. The test looks at about 0.2 s, when the
// first is still active, and at about 0.6 s, when the change is complete.
TEST_F(WeaponInventoryTest, SwitchesByNumberLoweringAndRaisingAndBack) {
  Standard();
  Frames(1);
  EXPECT_EQ(inventory->currentWeapon, 1) << "GameGunIndex defaults to 1";
  EXPECT_TRUE(Weapon(1)->gameObject()->activeSelf());
  EXPECT_FALSE(Weapon(2)->gameObject()->activeSelf());
  // Guns 1 and 2; the hands, the grenade and the injector are not counted.
  EXPECT_EQ(inventory->totalWeapons, 2);
  Seconds(2.1f);
  PressNumber(&KitInput::selectWeap2Press);
  EXPECT_TRUE(inventory->switching);
  Seconds(0.2f);  // still lowering the first
  EXPECT_TRUE(Weapon(1)->gameObject()->activeSelf());
  Seconds(0.4f);
  EXPECT_FALSE(inventory->switching);
  EXPECT_EQ(inventory->currentWeapon, 2);
  EXPECT_FALSE(Weapon(1)->gameObject()->activeSelf());
  EXPECT_TRUE(Weapon(2)->gameObject()->activeSelf());
  PressNumber(&KitInput::selectWeap1Press);
  Seconds(0.6f);
  EXPECT_EQ(inventory->currentWeapon, 1);
  // Next and previous skip what cannot be selected (grenade, injector) and wrap.
  input->selectNextPress = true;
  Frames(1);
  input->selectNextPress = false;
  Seconds(0.6f);
  EXPECT_EQ(inventory->currentWeapon, 2);
  // From 2 the step passes over 11 and 12 and wraps to position 0.
  input->selectNextPress = true;
  Frames(1);
  input->selectNextPress = false;
  Seconds(0.6f);
  EXPECT_EQ(inventory->currentWeapon, 0) << "past the last gun: the hands";
}

// Number keys look a weapon up by its number, while SetWeapon() takes a position in the order,
// hence the two log texts.
TEST_F(WeaponInventoryTest, ANumberItDoesNotHoldIsIgnoredWithOneEntry) {
  Standard();
  Seconds(2.1f);
  PressNumber(&KitInput::selectWeap7Press);
  // Positions beyond both ends of the order: it holds 0 to 4.
  inventory->SetWeapon(40);
  inventory->SetWeapon(-1);
  Seconds(0.6f);
  EXPECT_EQ(inventory->currentWeapon, 1);
  // A count of exactly 1 after 0.6 s of frames shows that the refusal is not logged again each
  // frame.
  EXPECT_EQ(log().Count("no weapon number 7"), 1);
  EXPECT_EQ(log().Count("no weapon at position 40"), 1);
  EXPECT_EQ(log().Count("no weapon at position -1"), 1);
  // SetWeapon of a weapon it holds: owned, in hand.
  Weapon(2)->haveWeapon = false;
  // Position 2 holds number 2 in the standard set. The call also makes the weapon owned, which was
  // taken away just above.
  inventory->SetWeapon(2);
  Seconds(0.6f);
  EXPECT_EQ(inventory->currentWeapon, 2);
  EXPECT_TRUE(Weapon(2)->haveWeapon);
}

// Goes through IWeaponReceiver, the interface the inventory offers to pickups. A false return
// means that nothing was taken.
TEST_F(WeaponInventoryTest, PickupsGiveWeaponsAndReserveWithinTheLimits) {
  Standard();
  Seconds(2.1f);
  IWeaponReceiver* receiver = inventory->gameObject()->GetComponent<IWeaponReceiver>();
  ASSERT_EQ(receiver, inventory);
  // The weapon stays in the inventory but is no longer owned, so HasWeapon(2) is false just as it
  // is for the unknown number 40.
  Weapon(2)->haveWeapon = false;
  EXPECT_TRUE(receiver->HasWeapon(1));
  EXPECT_FALSE(receiver->HasWeapon(2));
  EXPECT_FALSE(receiver->HasWeapon(40));

  // The limit compares with the guns owned: gun 1 already fills it. Raising it to 10 lets the same
  // call succeed.
  inventory->maxWeapons = 1;  // carrying the one gun it may: a second is refused
  EXPECT_FALSE(receiver->GiveWeapon(2));
  EXPECT_FALSE(Weapon(2)->haveWeapon);
  inventory->maxWeapons = 10;
  EXPECT_TRUE(receiver->GiveWeapon(2));
  Seconds(0.6f);
  EXPECT_TRUE(Weapon(2)->haveWeapon);
  EXPECT_EQ(inventory->currentWeapon, 2) << "a new weapon goes into the hands";
  EXPECT_EQ(inventory->totalWeapons, 2);

  // An owned weapon's pickup is a magazine of reserve; reserve stops at its maximum.
  const int before = Weapon(2)->ammo;
  // The reserve was read after the first pickup, so the difference is this pickup's magazine
  // alone.
  EXPECT_TRUE(receiver->GiveWeapon(2));
  EXPECT_EQ(Weapon(2)->ammo, before + Weapon(2)->bulletsPerClip);
  // Far more than fits: the reserve is cut to maxAmmo and the call still returns true because some
  // rounds were taken. The next call finds no room and returns false.
  EXPECT_TRUE(receiver->GiveAmmo(1, 1000));
  EXPECT_EQ(Weapon(1)->ammo, Weapon(1)->maxAmmo);
  EXPECT_FALSE(receiver->GiveAmmo(1, 1)) << "full: the pickup stays";
  // An amount of 0 is refused, whatever the room left.
  EXPECT_FALSE(receiver->GiveAmmo(2, 0));
  EXPECT_FALSE(receiver->GiveAmmo(40, 5));
  EXPECT_FALSE(receiver->GiveWeapon(40));
}

TEST_F(WeaponInventoryTest, MissionStartTakesTheGunIndexAndGrenadeCountFromSettings) {
  // Both settings must be written before arming. Their values differ from what the other tests see
  // without them, weapon 1 and 3 grenades, so a setting that was ignored would show.
  Prefs::SetInt("GameGunIndex", 2);
  Prefs::SetInt("GrenadesKit", 5);
  Standard();
  Frames(1);
  EXPECT_EQ(inventory->currentWeapon, 2);
  EXPECT_EQ(Weapon(11)->ammo, 5);
}

// One request runs a chain: heal and remember the weapon in hand, switch to the injector, wait for
// the animation's message, switch back.
TEST_F(WeaponInventoryTest, TheInjectionSwitchesToTheInjectorHealsAndSwitchesBack) {
  Standard();
  Seconds(2.1f);
  // A single kit, so that the second request at the end finds none.
  player->healthKits = 1;
  input->injectHold = true;
  Frames(1);
  EXPECT_FALSE(input->injectHold) << "cleared by the inventory";
  // The heal is counted in the frame of the request, before the injector is in hand.
  EXPECT_EQ(player->kitHeals, 1);
  EXPECT_EQ(inventory->prevWepToInjectIndex, 1);
  Seconds(0.6f);
  EXPECT_EQ(inventory->currentWeapon, WeaponInventory::kInjectorNumber);
  // The injector's animation ends: back at the start of the next frame.
  inventory->gameObject()->SendMessage("SetInjectedValue");
  // The message only raises this flag. The next frame clears it and starts the switch back.
  EXPECT_TRUE(inventory->injectionState);
  Frames(1);
  EXPECT_FALSE(inventory->injectionState);
  Seconds(0.6f);
  EXPECT_EQ(inventory->currentWeapon, 1);
  // No kits left: a request stays unanswered.
  input->injectHold = true;
  // The request is held for many frames, yet it causes neither a heal nor a switch.
  Seconds(0.5f);
  EXPECT_EQ(player->kitHeals, 1);
  EXPECT_EQ(inventory->currentWeapon, 1);
}

// Follows one throw in time: counted in the first frame, grenade in hand but not launched at about
// 0.7 s, and by about 1.9 s launched with the earlier weapon back.
TEST_F(WeaponInventoryTest, TheGrenadeThrowIsOffHandAndCountedOnce) {
  Standard();
  Seconds(2.1f);
  ASSERT_EQ(Weapon(11)->ammo, 3);
  input->grenadeHold = true;
  Frames(1);
  EXPECT_TRUE(inventory->grenadeThrowStarted);
  EXPECT_EQ(player->grenadesThrown, 1);
  Seconds(0.3f);
  // Released before the grenade leaves; the throw carries on to its end without the key.
  input->grenadeHold = false;
  EXPECT_EQ(player->grenadesThrown, 1) << "held on: still one throw";
  Seconds(0.4f);
  EXPECT_EQ(inventory->currentWeapon, 11);
  EXPECT_TRUE(launcher->launched.empty()) << "not before the throw time";
  Seconds(1.2f);
  // The reserve drops from 3 to 2, one grenade for the one launch.
  EXPECT_EQ(Weapon(11)->ammo, 2);
  EXPECT_EQ(launcher->launched, std::vector<std::string>{"Frag"});
  EXPECT_FALSE(inventory->grenadeThrowStarted);
  EXPECT_EQ(inventory->currentWeapon, 1);
  // Out of grenades: nothing happens.
  Weapon(11)->ammo = 0;
  input->grenadeHold = true;
  Seconds(0.3f);
  EXPECT_EQ(player->grenadesThrown, 1);
  EXPECT_EQ(inventory->currentWeapon, 1);
}

TEST_F(WeaponInventoryTest, AWeaponNumberUsedTwiceKeepsTheFirstAndSaysSo) {
  Arm({Gun(1), Gun(1), Gun(2)});
  EXPECT_EQ(log().Count("weapon number 1 is used by both"), 1);
  Seconds(2.1f);
  // The duplicate keeps its place in the order, so there are three entries and not two, and later
  // positions do not shift.
  EXPECT_EQ(inventory->weaponOrder.size(), 3u);
  EXPECT_EQ(inventory->currentWeapon, 1);
}

// Reads the real data folder, so adding or removing a weapon file there means changing the count
// of 12 below.
TEST(WeaponDataTest, TheDesignersWeaponsLoadWithDistinctNumbers) {
  const std::string folder = "data/kit/weapons";
  std::vector<int> numbers;
  for (const auto& f : std::filesystem::directory_iterator(Assets::FullPath(folder))) {
    SCOPED_TRACE(f.path().string());
    auto d = WeaponData::Load(folder + "/" + f.path().filename().string());
    ASSERT_TRUE(d);
    // Compares with the numbers of the files read so far, which covers each pair once.
    for (int n : numbers) EXPECT_NE(n, d->weaponNumber);
    numbers.push_back(d->weaponNumber);
  }
  EXPECT_EQ(numbers.size(), 12u);
}

TEST(WeaponDataTest, BadValuesAreRefusedWithTheirJsonPath) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(WeaponData&);
    const char* path;
  };
  const Case cases[] = {
      {"negative magazine", [](WeaponData& d) { d.bulletsPerClip = -1; }, "/bulletsPerClip"},
      {"fire interval 0", [](WeaponData& d) { d.fireRate = 0; }, "/fireRate"},
      {"negative fire interval", [](WeaponData& d) { d.fireRate = -0.1f; }, "/fireRate"},
      {"negative reserve", [](WeaponData& d) { d.ammo = -5; }, "/ammo"},
      {"reload beyond the magazine", [](WeaponData& d) { d.bulletsToReload = 40; }, "/bulletsToReload"},
      {"a model that is not there", [](WeaponData& d) { d.model = "prefabs/kit/NoSuchGun.json"; }, "/model"},
      {"a model outside the assets", [](WeaponData& d) { d.model = "../CMakeLists.txt"; }, "/model"},
  };
  // A magazine of -1 is also smaller than the reload amount, yet the expected path is
  // /bulletsPerClip, so the magazine has to be reported ahead of the reload amount.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeaponData d;
    // Outside the try block: if the defaults were refused, the test would fail here and not pass
    // on an error the case did not cause.
    WeaponData::Check(d, "data/kit/weapons/Test.json");  // the defaults are good
    c.spoil(d);
    try {
      WeaponData::Check(d, "data/kit/weapons/Test.json");
      // Reached only if Check() did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.jsonPath(), c.path);
      EXPECT_EQ(e.file(), "data/kit/weapons/Test.json");
    }
  }
}

}  // namespace
}  // namespace fw::test
