/*
 * Fills a shop cell from a weapon record and passes button presses on as an event carrying the
 * cell. Init binds the button, and every scene reference it uses may be unset.
 */
#include "game/ui/WeaponCell.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"

FW_COMPONENT(WeaponCell);

void WeaponCell::Visit(fw::Archive& a) {
  a("gunIcon", gunIcon);
  a("gunButton", gunButton);
  a("selectedMask", selectedMask);
  a("locked", locked);
  a("WeaponType", WeaponType);
  a("weapon", weapon);
  a("nameText", nameText);
  a("priceText", priceText);
  a("priceDisplay", priceDisplay);
  a("tappedMarker", tappedMarker);
}

void WeaponCell::SetTapped(bool tapped) {
  if (tappedMarker) tappedMarker->SetActive(tapped);
}

void WeaponCell::Init(std::shared_ptr<Weapon> shown) {
  weapon = std::move(shown);
  if (!weapon) return;
  if (gunIcon) gunIcon->sprite = weapon->IconPath();
  // Settings are read once here, so buying or equipping a weapon later does not change these
  // markers by itself.
  if (selectedMask) selectedMask->SetActive(weapon->IsEquipped());
  if (locked) locked->SetActive(!weapon->IsOwned());
  if (nameText) nameText->set_text(weapon->name);
  if (priceText) priceText->set_text(std::to_string(weapon->softCost));
  if (priceDisplay) priceDisplay->SetActive(!weapon->IsOwned());
  const size_t type = static_cast<size_t>(weapon->Type);
  // WeaponType here is the cell's badge list, which hides the enum of that name. With three
  // badges, type 3 lights none.
  if (type < WeaponType.size() && WeaponType[type]) WeaponType[type]->SetActive(true);
  if (gunButton) {
    gunButton->onClick.ReplaceListeners(this, [this] { OnGunButtonClicked.Invoke(this); });
  }
}
