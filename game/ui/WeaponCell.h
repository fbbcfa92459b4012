#pragma once
// WeaponCell: one weapon of the shop's list, spawned by ShopWidget from its cell
// template: the weapon's icon, name and price, its type badge, the equipped mask, the
// not-owned marker and the marker of the weapon the shop shows (SetTapped). A tap
// raises OnGunButtonClicked with the cell.
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Weapon.h"

class WeaponCell : public fw::Behaviour {
 public:
  // Scene data (the cell template).
  fw::Ref<fw::ui::Image> gunIcon;
  fw::Ref<fw::ui::Button> gunButton;
  fw::Ref<fw::GameObject> selectedMask;  // the equipped weapon's marker
  fw::Ref<fw::GameObject> locked;        // shown while the weapon is not owned
  std::vector<fw::Ref<fw::GameObject>> WeaponType;  // one badge per weapon type value
  fw::Ref<fw::ui::Text> nameText;         // the weapon asset's name, as the shop's title shows it
  fw::Ref<fw::ui::Text> priceText;        // softCost
  fw::Ref<fw::GameObject> priceDisplay;   // the price and its coin, shown while not owned
  fw::Ref<fw::GameObject> tappedMarker;   // shown on the cell the shop shows
  std::shared_ptr<Weapon> weapon;

  // Raised with this cell when its button is pressed. Belongs to this cell (copies of
  // the cell start without listeners).
  fw::Event<WeaponCell*> OnGunButtonClicked;

  void Visit(fw::Archive& a) override;

  // Shows `weapon`: icon "WeaponIcons/" + Id, the equipped mask when "CurrentWeapon"
  // (default "AK47") is its Id, the not-owned marker when "IsLocked" + Id (default "0")
  // is "0", and the badge at the weapon's type (the others keep their template state).
  // The name and the price (shown while not owned). Replaces the button's click
  // handlers with the one that raises OnGunButtonClicked.
  void Init(std::shared_ptr<Weapon> weapon);
  // Shows or hides the marker of the weapon the shop's details show.
  void SetTapped(bool tapped);
};
