/*
 * Keeps the player's weapons in a table indexed by weapon number and moves the hands between them.
 * Awake builds the table from the child objects, then Start finds the player's components, reads
 * the settings and brings out the first weapon. Update finishes off-hand actions first and then
 * turns input into at most one new action a frame. Changes of weapon go through SelectWeapon,
 * which swaps at once or starts the Switch routine. The `switching` flag they share makes further
 * selections wait or be ignored, while `haveWeapon` on each weapon records ownership.
 */
#include "kit/weapons/WeaponInventory.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "kit/IKitPlayer.h"
#include "kit/IProjectileLauncher.h"
#include "kit/IWeaponEffects.h"
#include "kit/KitInput.h"
#include "kit/MouseLookState.h"
#include "kit/movement/MovementController.h"
#include "kit/pickups/WeaponPickup.h"
#include "kit/weapons/WeaponBehavior.h"

namespace fw {

FW_COMPONENT(WeaponInventory);

namespace {
// Settings keys the kit reads (the game declares them with the same names and defaults).
constexpr const char* kGameGunIndexKey = "GameGunIndex";
constexpr int kGameGunIndexDefault = 1;
constexpr const char* kGrenadesKitKey = "GrenadesKit";
constexpr int kGrenadesKitDefault = 3;
}  // namespace

void WeaponInventory::RegisterMethods(MethodTable& m) {
  m.Add("SetInjectedValue", &WeaponInventory::SetInjectedValue);
  m.Add("SetWeapon", &WeaponInventory::SetWeapon);
}

void WeaponInventory::Awake() {
  // The weapon order from the children, by their data's weapon numbers.
  weaponOrder.clear();
  for (Transform* child : transform()->children()) {
    auto* w = child->gameObject()->GetComponent<WeaponBehavior>();
    if (!w || !w->data) continue;
    w->Init();
    const int n = w->data->weaponNumber;
    // The table grows to fit the highest number seen and leaves null gaps: a first child numbered
    // 5 makes six slots, with 0 to 4 empty until their own children arrive.
    if (n >= static_cast<int>(weaponOrder.size())) weaponOrder.resize(static_cast<size_t>(n) + 1);
    if (weaponOrder[static_cast<size_t>(n)]) {
      Log::Error("Weapon inventory \"" + gameObject()->name() + "\": weapon number " + std::to_string(n) +
                 " is used by both \"" + weaponOrder[static_cast<size_t>(n)]->name() + "\" and \"" +
                 child->gameObject()->name() + "\"; the second is left out");
      child->gameObject()->SetActive(false);
      continue;
    }
    weaponOrder[static_cast<size_t>(n)] = Ref<GameObject>(child->gameObject());
  }
  // No weapon is out until Start picks one.
  for (const Ref<GameObject>& g : weaponOrder)
    if (g) g->SetActive(false);
}

void WeaponInventory::Start() {
  if (!playerObject) {
    for (Transform* t = transform()->parent(); t; t = t->parent())
      if (t->gameObject()->GetComponent<KitInput>() || t->gameObject()->GetComponent<MovementController>()) {
        playerObject = Ref<GameObject>(t->gameObject());
        break;
      }
  }
  // These pointers may stay null when the player object lacks a component, so their users test
  // them first.
  if (playerObject) {
    input_ = playerObject->GetComponent<KitInput>();
    player_ = playerObject->GetComponent<IKitPlayer>();
    movement_ = playerObject->GetComponent<MovementController>();
  }
  if (!aim) {
    // The aim is the camera above the weapon object (through the weapon pivot).
    for (Transform* t = transform()->parent(); t && !aim; t = t->parent())
      if (t->gameObject()->GetComponent<Camera>()) aim = Ref<Transform>(t);
    if (!aim && transform()->parent()) aim = Ref<Transform>(transform()->parent());
  }
  // The search begins at the aim itself and climbs its parents, stopping at the first
  // MouseLookState found.
  for (Transform* t = aim ? aim.Get() : transform(); t && !look_; t = t->parent())
    look_ = t->gameObject()->GetComponent<MouseLookState>();
  effects_ = GetComponent<IWeaponEffects>();
  launcher_ = GetComponent<IProjectileLauncher>();
  levelStart_ = Time::time();

  // The setting replaces the grenade weapon's reserve at every start. The magazine is emptied
  // because throws are counted from `ammo` alone.
  if (WeaponBehavior* g = At(grenadeNumber)) {
    g->ammo = Prefs::GetInt(kGrenadesKitKey, kGrenadesKitDefault);
    g->bulletsLeft = 0;
  }
  int first = Prefs::GetInt(kGameGunIndexKey, kGameGunIndexDefault);
  if (WeaponBehavior* w = At(first)) {
    w->haveWeapon = true;  // the shop's equipped weapon
  } else {
    Log::Warning("Weapon inventory: no weapon at GameGunIndex " + std::to_string(first) + "; empty hands instead");
    first = 0;
  }
  CountWeapons();
  SelectWeapon(first, false, true);
}

// Returns null for a number outside the table, for a gap and for a missing component, so callers
// can pass unchecked numbers from settings or keys.
WeaponBehavior* WeaponInventory::At(int number) const {
  if (number < 0 || number >= static_cast<int>(weaponOrder.size())) return nullptr;
  const Ref<GameObject>& g = weaponOrder[static_cast<size_t>(number)];
  return g ? g->GetComponent<WeaponBehavior>() : nullptr;
}

WeaponBehavior* WeaponInventory::Current() const { return At(currentWeapon); }

Transform* WeaponInventory::aimTransform() const { return aim ? aim.Get() : nullptr; }

// Recounts from nothing instead of adjusting the total, so it must be called after each change to
// `haveWeapon`; GiveWeapon compares the result with `maxWeapons`.
void WeaponInventory::CountWeapons() {
  totalWeapons = 0;
  for (size_t n = 0; n < weaponOrder.size(); ++n)
    if (WeaponBehavior* w = At(static_cast<int>(n)))
      if (w->haveWeapon && w->data->countsToTotal && !w->unarmed) ++totalWeapons;
}

bool WeaponInventory::Accepts() const {
  // The bound itself is still refused: with a grace of 2 s, input is accepted only once more than
  // 2 s have passed since Start.
  if (Time::time() - levelStart_ <= levelLoadGrace) return false;
  if (Time::timeScale() <= 0) return false;
  if (switching) return false;
  if (input_ && input_->toggleCameraHold) return false;
  if (movement_ && movement_->holdingObject) return false;
  return true;
}

// Grants ownership without looking at `maxWeapons`. The weapon stays owned even when a running
// switch makes SelectWeapon ignore the change of hands.
void WeaponInventory::SetWeapon(int position) {
  WeaponBehavior* w = At(position);
  if (!w) {
    Log::Warning("Weapon inventory: no weapon at position " + std::to_string(position) + "; ignored");
    return;
  }
  w->haveWeapon = true;
  CountWeapons();
  SelectWeapon(position, false, false);
}

bool WeaponInventory::HasWeapon(int weaponNumber) const {
  const WeaponBehavior* w = At(weaponNumber);
  return w && w->haveWeapon;
}

bool WeaponInventory::GiveWeapon(int weaponNumber) {
  WeaponBehavior* w = At(weaponNumber);
  if (!w) return false;
  if (w->haveWeapon) return GiveAmmo(weaponNumber, w->bulletsPerClip);
  // Only weapons that count are held to the limit: with `maxWeapons` 10 and 10 carried, an
  // eleventh counted weapon is refused, but one with `countsToTotal` off is still taken.
  if (w->data->countsToTotal && !w->unarmed && totalWeapons >= maxWeapons) return false;
  w->haveWeapon = true;
  CountWeapons();
  SelectWeapon(weaponNumber, false, false);
  return true;
}

bool WeaponInventory::GiveAmmo(int weaponNumber, int rounds) {
  WeaponBehavior* w = At(weaponNumber);
  // False tells the caller that nothing was added, either because the weapon is unknown, the
  // amount is not positive or the reserve is already full.
  if (!w || rounds <= 0 || w->ammo >= w->maxAmmo) return false;
  // A partial fill counts as success: 230 rounds plus 30 with a maximum of 240 gives 240, and the
  // other 20 are lost.
  w->ammo = std::min(w->maxAmmo, w->ammo + rounds);
  return true;
}

void WeaponInventory::SelectWeapon(int number, bool offHand, bool instant) {
  WeaponBehavior* w = At(number);
  if (!w) {
    Log::Warning("Weapon inventory: no weapon number " + std::to_string(number) + "; ignored");
    return;
  }
  if (switching) return;
  // The active test matters at the start: `currentWeapon` begins at 0 while Awake has switched
  // every weapon off, so choosing 0 must still go on to show the empty hands.
  if (number == currentWeapon && w->gameObject()->activeSelf()) return;
  // Set only after the early returns, so an ignored call leaves the off-hand state as it was.
  offHandActive = offHand;
  // The direct path finishes within this call and never sets `switching`. It is also taken when
  // the inventory's object is inactive in the scene.
  if (instant || !gameObject()->activeInHierarchy()) {
    if (WeaponBehavior* old = Current()) old->gameObject()->SetActive(false);
    currentWeapon = number;
    w->gameObject()->SetActive(true);
    return;
  }
  StartCoroutine(Switch(number, instant));
}

// Holds `switching` through both waits, so at the default 0.25 s a change takes about 0.5 s.
// `currentWeapon` keeps the old number until the lowering ends, and code that reads it during that
// time still sees the old weapon.
Routine WeaponInventory::Switch(int number, bool /*instant*/) {
  switching = true;
  if (WeaponBehavior* old = Current()) {
    old->CancelPull();
    co_await Wait(switchTime);  // lowering
    old->gameObject()->SetActive(false);
  }
  currentWeapon = number;
  if (WeaponBehavior* w = At(number)) {
    w->gameObject()->SetActive(true);
  }
  co_await Wait(switchTime);  // raising
  switching = false;
}

void WeaponInventory::SetInjectedValue() { injectionState = true; }

void WeaponInventory::Cycle(int step) {
  const int count = static_cast<int>(weaponOrder.size());
  for (int i = 1; i < count; ++i) {
    // The double remainder keeps the index in range for negative steps. With 13 slots, current 0
    // and step -1, the tries run 12, 11, 10; the injector at 12 and the grenade at 11 are passed
    // over.
    const int n = ((currentWeapon + step * i) % count + count) % count;
    WeaponBehavior* w = At(n);
    if (w && w->haveWeapon && w->selectable && n != kInjectorNumber && n != grenadeNumber) {
      SelectWeapon(n, false, false);
      return;
    }
  }
}

void WeaponInventory::Update() {
  // 1. Off-hand actions that have finished switch back, before any condition.
  if (injectionState && !switching) {
    offHandActive = false;
    SelectWeapon(prevWepToInjectIndex, false, false);
    injectionState = false;
  }
  if (grenadeThrowStarted && !switching && currentWeapon == grenadeNumber) {
    // A negative time means the clock has not started. It starts on the first frame with the
    // grenade fully raised, so up at 10.0 s with a throw time of 0.6 s releases on the first frame
    // at or after 10.6 s.
    if (throwUpTime_ < 0) throwUpTime_ = Time::time();
    if (Time::time() - throwUpTime_ >= grenadeThrowTime) {
      if (WeaponBehavior* g = At(grenadeNumber)) {
        g->ammo = g->ammo > 0 ? g->ammo - 1 : 0;
        if (launcher_ && aim && g->data)
          launcher_->Launch(*g->data, aim->position(), aim->forward(), playerObject ? playerObject->transform() : nullptr);
      }
      throwUpTime_ = -1;
      grenadeThrowStarted = false;
      offHandActive = false;
      SelectWeapon(prevWepToThrow_, false, false);
    }
  }

  // 2. The acceptance conditions.
  if (!Accepts()) return;
  KitInput* in = input_;
  if (!in) return;

  // 3. The injection.
  if (in->injectHold && player_ && player_->HealthKitCount() > 0 && !cameraRotating && At(kInjectorNumber)) {
    if (WeaponBehavior* w = Current()) w->CancelPull();
    // Remembered before the switch, because `currentWeapon` will hold the injector's number by the
    // time step 1 needs the way back.
    prevWepToInjectIndex = currentWeapon;
    SelectWeapon(kInjectorNumber, true, false);
    player_->HealPlayer();
    in->injectHold = false;
    return;
  }

  // 4. The grenade throw.
  WeaponBehavior* grenade = At(grenadeNumber);
  if (in->grenadeHold && grenade && currentWeapon != grenadeNumber && grenade->ammo > 0 && !grenadeThrowStarted &&
      !cameraRotating) {
    if (WeaponBehavior* w = Current()) w->CancelPull();
    prevWepToThrow_ = currentWeapon;
    SelectWeapon(grenadeNumber, true, false);
    grenadeThrowStarted = true;
    if (player_) player_->FireGrenade();
    return;
  }
  // While an off-hand weapon is out, selection, holster and drop are blocked; step 1 lifts this
  // when it switches back.
  if (offHandActive) return;

  // 5. Selection.
  const int key = in->SelectWeapPressed();
  if (key >= 0) {
    WeaponBehavior* w = At(key);
    // A weapon that exists but is not owned or not selectable is passed over silently; only an
    // unknown number is logged.
    if (w && w->haveWeapon && w->selectable) SelectWeapon(key, false, false);
    else if (!w) Log::Warning("Weapon inventory: no weapon number " + std::to_string(key) + "; ignored");
  } else if (in->selectNextPress || in->mouseWheel > 0) {
    Cycle(1);
  } else if (in->selectPrevPress || in->mouseWheel < 0) {
    Cycle(-1);
  } else if (in->holsterPress) {
    // Holster: to the empty hands, and back to the weapon that was out.
    if (currentWeapon != 0) holsteredFrom_ = currentWeapon;
    SelectWeapon(currentWeapon == 0 ? holsteredFrom_ : 0, false, false);
  } else if (in->dropPress) {
    DropWeapon();
  }
}

GameObject* WeaponInventory::DropWeapon() {
  WeaponBehavior* w = Current();
  if (!dropPickup || !w || !w->haveWeapon || w->unarmed || switching || offHandActive) return nullptr;
  const int number = currentWeapon;
  if (number == 0 || number == kInjectorNumber || number == grenadeNumber) return nullptr;
  // On the ground in front of the player, turned the way the player looks.
  const Transform* body = playerObject ? playerObject->transform() : transform();
  glm::vec3 ahead = aim ? aim->forward() : body->forward();
  ahead.y = 0;
  // Looking straight up or down leaves almost no horizontal part, and normalising a zero vector
  // would give invalid numbers, so a fixed direction stands in.
  if (glm::length(ahead) < 1e-4f) ahead = {0, 0, 1};
  ahead = glm::normalize(ahead);
  glm::vec3 at = body->position() + ahead * dropDistance;
  RaycastHit ground;
  // The ray starts 1 m above the drop point and is 3 m long, so it finds ground down to 2 m below
  // the body's height. Without a hit the point stays at that height.
  if (Physics::Raycast(at + glm::vec3(0, 1.0f, 0), {0, -1, 0}, &ground, 3.0f, LayerMask::Of(0))) at = ground.point;
  const glm::quat facing = glm::quatLookAtLH(ahead, glm::vec3(0, 1, 0));
  GameObject* left = GameObject::Instantiate(dropPickup.Get(), at, facing);
  if (!left->activeSelf()) left->SetActive(true);  // a template kept switched off
  if (auto* pickup = left ? left->GetComponent<WeaponPickup>() : nullptr) pickup->weaponNumber = number;
  w->haveWeapon = false;
  CountWeapons();
  Log::Info("Weapon inventory: dropped weapon number " + std::to_string(number));
  // The next owned weapon up the order, else the empty hands.
  const int count = static_cast<int>(weaponOrder.size());
  for (int i = 1; i < count; ++i) {
    // Wraps past the end, so after dropping 4 of 13 the order tried is 5 to 12, then 0 to 3. The
    // dropped number itself is never tried.
    const int n = (number + i) % count;
    const WeaponBehavior* next = At(n);
    if (next && next->haveWeapon && next->selectable && !next->unarmed && n != kInjectorNumber && n != grenadeNumber) {
      SelectWeapon(n, false, false);
      return left;
    }
  }
  SelectWeapon(0, false, false);
  return left;
}

void WeaponInventory::Visit(Archive& a) {
  a("maxWeapons", maxWeapons);
  a("switchTime", switchTime);
  a("grenadeThrowTime", grenadeThrowTime);
  a("levelLoadGrace", levelLoadGrace);
  a("grenadeNumber", grenadeNumber);
  a("playerObject", playerObject);
  a("aim", aim);
  a("dropPickup", dropPickup);
  a("dropDistance", dropDistance);
}

}  // namespace fw
