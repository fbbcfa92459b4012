#pragma once
// ShopWidget: the weapon shop: one cell per catalogue weapon, the selected weapon's
// name, type, four stat bars and 3D preview, and one action button that buys (coins),
// equips, or reads "Equiped".
//
// Lifecycle
//   Awake      publishes `Instance` if no live instance exists.
//   OnEnable   InitializeWeapons(0) (the component is enabled when the menu scene
//              starts, before the screen is first shown).
//   Start      for a return with GameManager::type "ShopWidget": hides the loading
//              panel and Show().
//   OnDisable  removes the back button's handlers.
//
// Keys: "Coins" (int), "IsLocked" + Id ("1" owned), "CurrentWeapon" (default "AK47"),
// "GameGunIndex" (int), "ISFIRSTPLAY" (int, 1 once ownership was initialised: the first
// catalogue weapon owned, every other not).
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Weapon.h"
#include "game/ui/WeaponCell.h"

class ShopWidget : public fw::Behaviour {
 public:
  static fw::Ref<ShopWidget> Instance;

  // The texts of the action button and panel.
  static constexpr const char* kEquipedText = "Equiped";
  static constexpr const char* kEquipText = "Equip";
  static constexpr const char* kNotEnoughCoinsText = "You do not have enough coins";

  // Scene data.
  fw::Ref<fw::GameObject> shopWidget;  // the screen's root
  fw::Ref<fw::ui::Button> BackButton;
  // The catalogue in display order; the first weapon is owned from the start. Every
  // weapon's `index` is its position here and in GunMeshes.
  std::vector<std::shared_ptr<Weapon>> weapons;
  fw::Ref<fw::ui::Text> WeaponNameText;
  fw::Ref<fw::ui::Text> WeaponTypeText;
  // One image per weapon type value: white for the selected weapon's type, gray else.
  std::vector<fw::Ref<fw::ui::Image>> WeaponType;
  // The stat bars (filled images).
  fw::Ref<fw::ui::Image> damange;
  fw::Ref<fw::ui::Image> fireRate;
  fw::Ref<fw::ui::Image> clipSize;
  fw::Ref<fw::ui::Image> reloadTime;
  fw::Ref<WeaponCell> weaponCellTemplate;
  fw::Ref<fw::GameObject> content;  // parent of the cells
  fw::Ref<fw::ui::Button> BuyButton;
  fw::Ref<fw::ui::Text> BuyButtonText;
  fw::Ref<fw::GameObject> BuyButtonCurrencyIcon;
  std::vector<fw::Ref<fw::GameObject>> GunMeshes;  // preview models, one per index
  // Layout units between the tops of two neighbouring cells; the content grows to fit.
  float cellSpacing = 120.0f;

  // The selected weapon and its Id.
  std::string currentWeaponId;
  std::shared_ptr<Weapon> weapon;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Shows the top bar and activates the root.
  void Show();
  void Hide();

  // Initialises ownership on the first run, binds the back button, rebuilds the cells
  // (old ones destroyed at the end of the frame, hidden at once) and selects the cell
  // at list position `gunIndex` (none when out of range).
  void InitializeWeapons(int gunIndex);
  // Selects the cell's weapon: labels, type images, stat bars, action button, preview.
  void GunButonClicked(WeaponCell* weaponCell);
  // Buys the selected weapon when "Coins" covers its price; otherwise the information
  // panel says "You do not have enough coins" with an "OK" that closes it.
  void BuyButtonClicked();
  // Equips the selected weapon: "CurrentWeapon" and "GameGunIndex".
  void EquipGun();
  // Plays BackBtn and hides the shop.
  void BackButtonClickHandler();

  // Cells built by the last InitializeWeapons, in list order.
  const std::vector<fw::Ref<WeaponCell>>& cells() const { return cells_; }

 private:
  std::vector<fw::Ref<WeaponCell>> cells_;
};
