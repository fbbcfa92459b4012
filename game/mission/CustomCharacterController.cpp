/*
 * Connects pickup items, on-screen buttons and the player. Enter, exit and timed-removal events
 * show or hide the button for the item's kind, and a press calls the matching pickup method.
 * Health and grenades are granted in that call, while a gun press only sets isPickUpGun and Update
 * later takes a suitable weapon from insideWeapons_. Health, grenade and coin pickups also show
 * one shared notice, run by a coroutine whose id is kept in notice_.
 */
#include "game/mission/CustomCharacterController.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/UIManager.h"
#include "kit/IKitPlayer.h"
#include "kit/pickups/AmmoPickup.h"
#include "kit/pickups/HealthPickup.h"
#include "kit/weapons/WeaponInventory.h"

FW_COMPONENT(CustomCharacterController);

fw::Ref<CustomCharacterController> CustomCharacterController::instance;

namespace {
// How far the notice rises (layout units; the UI's y axis points down) and for how long.
constexpr float kNoticeRise = 200.0f;
constexpr float kNoticeSeconds = 1.0f;
constexpr float kNoticeHold = 0.2f;
constexpr size_t kWeaponPickupsInReach = 8;
}  // namespace

void CustomCharacterController::Visit(fw::Archive& a) {
  a("cq16Pickup_Weapon", cq16Pickup_Weapon);
  a("pickupBtn", pickupBtn);
  a("pickupHealthBtn", pickupHealthBtn);
  a("pickupGrenadeBtn", pickupGrenadeBtn);
  a("fpsPlayer", fpsPlayer);
  a("onPickupImages", onPickupImages);
  a("totalCoinsPickedUp", totalCoinsPickedUp);
  a("totalEnemiesKilled", totalEnemiesKilled);
}

void CustomCharacterController::RegisterMethods(fw::MethodTable& m) {
  m.Add("GunPickup", &CustomCharacterController::GunPickup);
  m.Add("HealthPickup", &CustomCharacterController::HealthPickup);
  m.Add("GrenadePickup", &CustomCharacterController::GrenadePickup);
  m.Add("CoinPickup", &CustomCharacterController::CoinPickup);
  m.Add("CheckPickUpGunsDetails", &CustomCharacterController::CheckPickUpGunsDetails);
}

// Lifecycle ---------------------------------------------------------------------------

void CustomCharacterController::Awake() {
  // Another live controller keeps its place and this object goes. One already waiting for
  // destruction does not count, so its successor can take over.
  if (instance && instance.Get() != this && !instance->gameObject()->IsPendingDestroy()) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  // OnEnter adds nothing beyond this capacity, so the list does not reallocate during play.
  insideWeapons_.reserve(kWeaponPickupsInReach);
}

void CustomCharacterController::OnEnable() {
  // Passing this as owner lets OnDisable remove the callbacks again. The lambdas hold a raw
  // pointer to this object, so they must not outlive it.
  if (pickupBtn) pickupBtn->onClick.ReplaceListeners(this, [this] { GunPickup(); });
  if (pickupHealthBtn) pickupHealthBtn->onClick.ReplaceListeners(this, [this] { HealthPickup(); });
  if (pickupGrenadeBtn) pickupGrenadeBtn->onClick.ReplaceListeners(this, [this] { GrenadePickup(); });
  fw::PickupItem::OnPlayerEnter.Add(this, [this](fw::PickupItem* item) { OnEnter(item); });
  fw::PickupItem::OnPlayerExit.Add(this, [this](fw::PickupItem* item) { OnLeave(item); });
  fw::PickupItem::OnTimedRemoval.Add(this, [this](fw::PickupItem* item) {
    // Hides the button for whichever kind is going. OnLeave then updates the weapon list, and by
    // itself would keep the weapon button while another weapon is listed.
    if (fw::ui::Button* button = ButtonFor(item)) button->gameObject()->SetActive(false);
    OnLeave(item);
  });
}

void CustomCharacterController::OnDisable() {
  for (const fw::Ref<fw::ui::Button>* b : {&pickupBtn, &pickupHealthBtn, &pickupGrenadeBtn})
    if (*b) (*b)->onClick.RemoveListener(this);
  fw::PickupItem::OnPlayerEnter.Remove(this);
  fw::PickupItem::OnPlayerExit.Remove(this);
  fw::PickupItem::OnTimedRemoval.Remove(this);
  notice_ = 0;  // routines end with the object's deactivation
}

// Trigger rules -------------------------------------------------------------------------

fw::ui::Button* CustomCharacterController::ButtonFor(const fw::PickupItem* item) const {
  // The item's class picks the button. Null means another kind or a button that is not set, and
  // OnEnter and OnLeave then ignore the item, so without pickupBtn no weapon is ever listed.
  if (dynamic_cast<const fw::HealthPickup*>(item)) return pickupHealthBtn.Get();
  if (dynamic_cast<const fw::AmmoPickup*>(item)) return pickupGrenadeBtn.Get();
  if (dynamic_cast<const fw::WeaponPickup*>(item)) return pickupBtn.Get();
  return nullptr;
}

void CustomCharacterController::ShowButton(const fw::Ref<fw::ui::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

void CustomCharacterController::OnEnter(fw::PickupItem* item) {
  fw::ui::Button* button = ButtonFor(item);
  if (!button) return;
  button->gameObject()->SetActive(true);
  if (auto* weapon = dynamic_cast<fw::WeaponPickup*>(item)) {
    if (insideWeapons_.size() < insideWeapons_.capacity()) insideWeapons_.emplace_back(weapon);
  } else {
    // Health and grenade items need just this one reference for their button press; weapons go
    // into a list because Update has to choose among them.
    toDestroyPickup = item->gameObject();
  }
}

void CustomCharacterController::OnLeave(fw::PickupItem* item) {
  fw::ui::Button* button = ButtonFor(item);
  if (!button) return;
  if (dynamic_cast<fw::WeaponPickup*>(item)) {
    // Also sweeps out references whose object is gone, so a weapon that vanished without an exit
    // event cannot hold the button up after this.
    std::erase_if(insideWeapons_, [item](const fw::Ref<fw::WeaponPickup>& w) { return !w || w.Get() == item; });
    if (insideWeapons_.empty()) ShowButton(pickupBtn, false);
    return;
  }
  button->gameObject()->SetActive(false);
}

// Pickups -------------------------------------------------------------------------------

void CustomCharacterController::PickupSound() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::Pickup);
}

void CustomCharacterController::GunPickup() {
  PickupSound();
  // Only a request. It stays set until TakeWeapon or CheckPickUpGunsDetails clears it, so Update
  // can meet it in a later frame.
  isPickUpGun = true;
}

void CustomCharacterController::HealthPickup() {
  PickupSound();
  StartNotice(kHealth);
  if (fpsPlayer)
    if (auto* player = fpsPlayer->GetComponent<fw::IKitPlayer>()) player->HealPlayer(kHealthPickupAmount, false);
  if (toDestroyPickup) {
    Destroy(toDestroyPickup.Get());
    // Forgets the item at once, so another press cannot destroy it a second time.
    toDestroyPickup.Reset();
  }
  ShowButton(pickupHealthBtn, false);
}

void CustomCharacterController::GrenadePickup() {
  PickupSound();
  StartNotice(kGrenade);
  // Sent by name, so the compiler cannot check that anything receives it.
  if (fpsPlayer) fpsPlayer->SendMessage("PickupGrenade");
  if (toDestroyPickup) {
    Destroy(toDestroyPickup.Get());
    toDestroyPickup.Reset();
  }
  ShowButton(pickupGrenadeBtn, false);
}

void CustomCharacterController::CoinPickup() {
  PickupSound();
  StartNotice(kCoin);
  // Counted in this component alone; the stored coin balance is not touched here.
  ++totalCoinsPickedUp;
}

void CustomCharacterController::CheckPickUpGunsDetails() {
  fw::WeaponBehavior* weapon = cq16Pickup_Weapon.Get();
  // Does nothing unless the weapon's object is active in the scene.
  if (!weapon || !weapon->gameObject()->activeInHierarchy()) return;
  // Both counts must be used up: a weapon with bulletsLeft 0 and ammo 5 is kept.
  if (weapon->bulletsLeft > 0 || weapon->ammo > 0) return;
  weapon->haveWeapon = false;
  weapon->selectable = false;
  // Drops a request still waiting, so Update does not grant the weapon again without a new press.
  isPickUpGun = false;
}

void CustomCharacterController::Update() {
  if (!isPickUpGun) return;
  for (const fw::Ref<fw::WeaponPickup>& ref : insideWeapons_) {
    fw::WeaponPickup* pickup = ref.Get();
    // An entry can outlast its use: the object may be gone, taken or about to be destroyed, or the
    // player may have stepped out.
    if (!pickup || pickup->weaponTaken || !pickup->playerInside() || pickup->gameObject()->IsPendingDestroy()) continue;
    if (pickup->weaponNumber != kPickupWeaponNumber) continue;
    // The return that follows is essential: TakeWeapon erases from insideWeapons_, which
    // invalidates this loop's iterators.
    TakeWeapon(*pickup);
    return;
  }
}

void CustomCharacterController::TakeWeapon(fw::WeaponPickup& pickup) {
  // Marks the pickup and clears the request first, so one press grants one weapon.
  pickup.weaponTaken = true;
  isPickUpGun = false;
  fw::WeaponInventory* inventory = nullptr;
  if (fw::WeaponBehavior* granted = cq16Pickup_Weapon.Get()) {
    granted->haveWeapon = true;
    granted->selectable = true;
    // Sets the count instead of adding to it, so rounds left from before are overwritten.
    granted->bulletsLeft = kPickupWeaponRounds;
    inventory = granted->GetComponentInParent<fw::WeaponInventory>();
  }
  // Second way to the inventory, for when the granted weapon is unset or has none among its
  // parents.
  if (!inventory && UIManager::Instance && UIManager::Instance->playerWeapons)
    inventory = UIManager::Instance->playerWeapons->GetComponentInChildren<fw::WeaponInventory>(true);
  if (inventory) {
    inventory->SelectWeapon(pickup.weaponNumber, false, false);
    // Adds one clip up to the limit: ammo 100 with bulletsPerClip 30 and maxAmmo 120 ends at 120.
    // An empty slot is skipped.
    if (fw::WeaponBehavior* weapon = inventory->At(pickup.weaponNumber))
      weapon->ammo = std::min(weapon->ammo + weapon->bulletsPerClip, weapon->maxAmmo);
  }
  // Does not wait for an exit event, so the button can disappear in the same frame as the weapon
  // is taken.
  std::erase_if(insideWeapons_, [&pickup](const fw::Ref<fw::WeaponPickup>& w) { return !w || w.Get() == &pickup; });
  if (insideWeapons_.empty()) ShowButton(pickupBtn, false);
  Destroy(pickup.gameObject());
}

// Notice --------------------------------------------------------------------------------

void CustomCharacterController::StartNotice(int picture) {
  // Without a notice object only the picture is skipped; the callers still heal, hand over
  // grenades or count the coin.
  if (!UIManager::Instance || !UIManager::Instance->onPickupShow) return;
  fw::GameObject* notice = UIManager::Instance->onPickupShow.Get();
  auto* rect = notice->GetComponent<fw::ui::RectTransform>();
  if (notice_) {
    // One notice: the running one starts again from its rest position.
    StopCoroutine(notice_);
    notice_ = 0;
  } else if (rect) {
    // Saved only while no notice runs. A running one has already moved the picture, and saving
    // that position would make each restart begin higher up.
    originalPositionPickupImage = glm::vec3(rect->anchoredPosition, 0.0f);
  }
  if (rect) rect->anchoredPosition = glm::vec2(originalPositionPickupImage);
  notice->SetActive(true);
  // An index outside onPickupImages leaves the previous sprite. The cast turns a negative index
  // into a huge one, which fails the same test.
  if (auto* image = notice->GetComponent<fw::ui::Image>())
    if (static_cast<size_t>(picture) < onPickupImages.size()) image->sprite = onPickupImages[static_cast<size_t>(picture)];
  notice_ = StartCoroutine(PickupImageWait());
}

fw::Routine CustomCharacterController::PickupImageWait() {
  fw::GameObject* notice = UIManager::Instance ? UIManager::Instance->onPickupShow.Get() : nullptr;
  if (!notice) co_return;
  // The raw pointers below are kept across frames, so this reference is checked after each wait
  // before they are used.
  fw::Ref<fw::GameObject> alive(notice);
  auto* rect = notice->GetComponent<fw::ui::RectTransform>();
  auto* image = notice->GetComponent<fw::ui::Image>();
  fw::ui::Text* label = notice->GetComponentInChildren<fw::ui::Text>(true);
  const glm::vec2 rest(originalPositionPickupImage);
  const glm::vec2 target = rest - glm::vec2(0.0f, kNoticeRise);
  float time = 0.0f;
  float fade = 1.0f;
  while (time < kNoticeSeconds) {
    if (!alive) co_return;
    // Blends from the current position, not from rest, with a weight that grows from 0 towards
    // 0.25, so the rise starts gently. At time 0.4 the weight is 0.1, and with 200 units left the
    // picture moves 20.
    if (rect) rect->anchoredPosition = glm::mix(rect->anchoredPosition, target, time * 0.25f);
    // Doubling and clamping keep the picture opaque for the first half second: fade 0.5 still
    // gives alpha 1, and fade 0.25 gives 0.5.
    const glm::vec4 colour(1.0f, 1.0f, 1.0f, glm::clamp(2.0f * fade, 0.0f, 1.0f));
    if (image) image->color = colour;
    if (label) label->color = colour;
    time += fw::Time::deltaTime();
    fade -= fw::Time::deltaTime();
    co_await fw::EndOfFrame();
  }
  co_await fw::Wait(kNoticeHold);
  // Cleared before the check, so the id is released even if the notice object is gone. No wait
  // follows, so the next StartNotice finds the picture back at rest.
  notice_ = 0;
  if (!alive) co_return;
  notice->SetActive(false);
  if (rect) rect->anchoredPosition = rest;
}
