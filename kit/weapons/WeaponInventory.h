#pragma once
// WeaponInventory: the player's weapons, on the weapon object (a child of the camera).
// Each child with a WeaponBehavior is one weapon at its data's weapon number (0 the
// empty hands, guns from 1, the grenade weapon, 12 the injector); `weaponOrder[n]`
// is the weapon object at number n (null where the designer set none). Only the
// current weapon's object is active.
//
// Each frame, in this order:
//   1. an injector that has finished (`injectionState`) switches back to
//      `prevWepToInjectIndex`, and a finished grenade throw to the weapon before it;
//   2. the acceptance conditions (Accepts()): more than 2 s since the level loaded, time
//      scale above 0, no switch running, the camera-toggle control not held, nothing
//      held; without them nothing below runs;
//   3. the injection: injectHold with a health kit and the camera not rotating →
//      cancel the pull, remember the weapon, switch off-hand to 12, the player's
//      HealPlayer(), clear injectHold;
//   4. the grenade: grenadeHold, a grenade weapon that is not current with ammunition,
//      no throw started, the camera not rotating → cancel the pull, remember the
//      weapon, switch off-hand to it, mark the throw, the player's FireGrenade();
//      `grenadeThrowTime` s after it is up the grenade leaves (IProjectileLauncher on
//      this object, when there is one), one is taken from its ammunition and the
//      weapon before it comes back;
//   5. selection: "Select Weapon n", next/previous (and the mouse wheel), holster,
//      drop (DropWeapon).
// A switch is a routine: the old weapon lowers for `switchTime` s, the new one raises
// for `switchTime` s; `switching` is set throughout.
//
// Start reads the settings key "GameGunIndex" (int, default 1: the weapon in hand at
// mission start) and "GrenadesKit" (int, default 3: the grenade weapon's ammunition).
// A weapon number the inventory does not hold is ignored with one log entry.
//
// Dropping: the weapon in hand leaves the inventory (no longer owned; its magazine and
// reserve stay with it, so the same gun picked up again has the rounds it had) and a
// copy of `dropPickup` (a prefab with a WeaponPickup) is left on the ground
// `dropDistance` m in front of the player, set to its weapon number; the hands go to
// the next owned weapon, else empty. The empty hands, the grenade weapon, the injector,
// an off-hand action or a switch running, and a scene without `dropPickup` drop
// nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/IWeaponInventory.h"
#include "kit/pickups/IWeaponReceiver.h"

namespace fw {

class IKitPlayer;
class IProjectileLauncher;
class IWeaponEffects;
class MovementController;
class WeaponBehavior;
struct KitInput;
struct MouseLookState;

class WeaponInventory : public Behaviour, public IWeaponInventory, public IWeaponReceiver {
 public:
  static constexpr int kInjectorNumber = 12;

  // Scene fields.
  int maxWeapons = 10;       // weapons carried that count toward the total
  float switchTime = 0.25f;  // seconds to lower, and again to raise
  float grenadeThrowTime = 0.6f;  // seconds the grenade weapon is up for a throw
  float levelLoadGrace = 2.0f;    // seconds after load before weapon actions
  int grenadeNumber = 11;    // the grenade weapon's number (10 is the mission's pickup carbine)
  // The player's object (input, movement, player) and the aim (the camera); found
  // from the parents when unset.
  Ref<GameObject> playerObject;
  Ref<Transform> aim;
  Ref<GameObject> dropPickup;  // prefab left in the world by DropWeapon
  float dropDistance = 1.2f;

  // State.
  std::vector<Ref<GameObject>> weaponOrder;
  int currentWeapon = 0;     // number of the weapon in hand
  int totalWeapons = 0;      // owned weapons that count toward maxWeapons
  bool switching = false;
  bool offHandActive = false;// the weapon in hand is an injection or grenade throw
  int prevWepToInjectIndex = 0;
  bool injectionState = false;   // the injector has finished
  bool grenadeThrowStarted = false;
  bool cameraRotating = false;   // set by the camera control while it turns the view

  void Awake() override;
  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;
  static void RegisterMethods(MethodTable& m);

  // IWeaponInventory: the HUD's and shop's pick; the weapon becomes owned.
  void SetWeapon(int position) override;
  // Switches to `number`. `offHand`: an injection or grenade, which switches back by
  // itself; `instant`: no lowering and raising (mission start). Ignored (one log entry)
  // for a number the inventory does not hold, and while a switch runs.
  void SelectWeapon(int number, bool offHand, bool instant);
  // IWeaponReceiver: what weapon and ammunition pickups give. A new weapon is owned and
  // switched to unless `maxWeapons` counted weapons are already carried; one already
  // owned takes a magazine of reserve instead. Reserve never passes `maxAmmo`.
  bool HasWeapon(int weaponNumber) const override;
  bool GiveWeapon(int weaponNumber) override;
  bool GiveAmmo(int weaponNumber, int rounds) override;
  // Drops the weapon in hand (see above); the pickup left, or null when nothing is dropped.
  GameObject* DropWeapon();
  // The injector's animation has ended (its state hook calls this).
  void SetInjectedValue();
  bool Accepts() const;

  WeaponBehavior* Current() const;
  WeaponBehavior* At(int number) const;
  // Context the weapons use; null when the scene has none.
  KitInput* input() const { return input_; }
  IKitPlayer* player() const { return player_; }
  MovementController* movement() const { return movement_; }
  MouseLookState* look() const { return look_; }
  IWeaponEffects* effects() const { return effects_; }
  IProjectileLauncher* launcher() const { return launcher_; }
  Transform* aimTransform() const;
  float levelStartTime() const { return levelStart_; }

 private:
  Routine Switch(int number, bool instant);
  void Cycle(int step);
  void CountWeapons();

  KitInput* input_ = nullptr;
  IKitPlayer* player_ = nullptr;
  MovementController* movement_ = nullptr;
  MouseLookState* look_ = nullptr;
  IWeaponEffects* effects_ = nullptr;
  IProjectileLauncher* launcher_ = nullptr;
  float levelStart_ = 0;
  float throwUpTime_ = -1;  // when the grenade weapon finished raising
  int prevWepToThrow_ = 0;
  int holsteredFrom_ = 0;
};

}  // namespace fw
