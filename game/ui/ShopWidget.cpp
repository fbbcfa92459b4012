/*
 * Runs the weapon shop: a list of cells, a detail panel for the selected weapon and one button
 * that buys or equips it. InitializeWeapons rebuilds the cells and selects one through
 * GunButonClicked, which fills the panel and gives the button the action that fits the weapon's
 * state. Buying and equipping write their settings and then rebuild, so the screen is redrawn from
 * stored values. `weapon` and currentWeaponId carry the selection from one click to the next and
 * are set together.
 */
#include "game/ui/ShopWidget.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/InfoPanelWidget.h"
#include "game/ui/TopBarWidget.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(ShopWidget);

fw::Ref<ShopWidget> ShopWidget::Instance;

namespace {
const glm::vec4 kSelectedTypeTint{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kOtherTypeTint{0.5f, 0.5f, 0.5f, 1.0f};
// The buy button of a weapon the coins do not cover: dimmed, still pressable (it says
// why).
const glm::vec4 kUnaffordableTint{0.5f, 0.5f, 0.5f, 0.75f};
const glm::vec4 kNormalTint{1.0f, 1.0f, 1.0f, 1.0f};

void PlaySound(SoundType type) {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(type);
}
}  // namespace

void ShopWidget::Visit(fw::Archive& a) {
  a("shopWidget", shopWidget);
  a("BackButton", BackButton);
  a("weapons", weapons);
  a("WeaponNameText", WeaponNameText);
  a("WeaponTypeText", WeaponTypeText);
  a("WeaponType", WeaponType);
  a("damange", damange);
  a("fireRate", fireRate);
  a("clipSize", clipSize);
  a("reloadTime", reloadTime);
  a("weaponCellTemplate", weaponCellTemplate);
  a("content", content);
  a("BuyButton", BuyButton);
  a("BuyButtonText", BuyButtonText);
  a("BuyButtonCurrencyIcon", BuyButtonCurrencyIcon);
  a("GunMeshes", GunMeshes);
  a("cellSpacing", cellSpacing);
  a("currentWeaponId", currentWeaponId);
  a("weapon", weapon);
}

void ShopWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &ShopWidget::Show);
  m.Add("Hide", &ShopWidget::Hide);
  m.Add("InitializeWeapons", &ShopWidget::InitializeWeapons);
}

// Lifecycle ---------------------------------------------------------------------------

void ShopWidget::Awake() {
  if (!Instance) Instance = this;
}

// Selects the first weapon on every enable, whatever was selected before.
void ShopWidget::OnEnable() { InitializeWeapons(0); }

void ShopWidget::Start() {
  // With this type set on the manager, the shop opens by itself when the component starts, after
  // the loading screen is taken down.
  if (GameManager::Instance && GameManager::Instance->type == HomeWidget::kShopReturnType) {
    if (LoadingWidget::Instance) LoadingWidget::Instance->Hide();
    Show();
  }
}

void ShopWidget::OnDisable() {
  if (BackButton) BackButton->onClick.RemoveAllListeners();
}

void ShopWidget::Show() {
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  if (shopWidget) shopWidget->SetActive(true);
}

void ShopWidget::Hide() {
  if (shopWidget) shopWidget->SetActive(false);
}

// Cells -------------------------------------------------------------------------------

void ShopWidget::InitializeWeapons(int gunIndex) {
  // Until FirstPlay is set, the first weapon is given and the others are locked. Setting it to 1
  // afterwards keeps later rebuilds from resetting what was bought.
  if (SettingsKeys::FirstPlay.Get() == 0) {
    for (size_t i = 0; i < weapons.size(); ++i)
      if (weapons[i]) SettingsKeys::WeaponOwned.Set(weapons[i]->Id, i == 0 ? "1" : "0");
    SettingsKeys::FirstPlay.Set(1);
  }
  // Bound ahead of the early returns below, so the screen can be left even when it has no content
  // object.
  if (BackButton) {
    BackButton->onClick.ReplaceListeners(this, [this] { BackButtonClickHandler(); });
  }
  if (!content) return;
  fw::Transform* parent = content->transform();
  // Walks a copy of the child list, so changes to the parent's children during the loop cannot
  // disturb it.
  for (fw::Transform* child : std::vector<fw::Transform*>(parent->children())) {
    // Hidden first, so the old cell is out of sight even if Destroy removes it later.
    child->gameObject()->SetActive(false);
    fw::Object::Destroy(child->gameObject());
  }
  cells_.clear();
  if (!weaponCellTemplate) return;
  for (size_t i = 0; i < weapons.size(); ++i) {
    fw::GameObject* copy = fw::GameObject::Instantiate(weaponCellTemplate->gameObject(), parent);
    copy->SetActive(true);
    // Position follows the list index: with a spacing of 100, cell 2 sits at y = 200.
    if (auto* rt = copy->GetComponent<fw::ui::RectTransform>()) rt->anchoredPosition.y = static_cast<float>(i) * cellSpacing;
    auto* cell = copy->GetComponent<WeaponCell>();
    cell->OnGunButtonClicked.Add(this, [this](WeaponCell* clicked) { GunButonClicked(clicked); });
    cell->Init(weapons[i]);
    cells_.emplace_back(cell);
    // Done after the cell has joined cells_, so the SetTapped loop reaches it too. An index that
    // matches no cell leaves the previous selection in place.
    if (static_cast<int>(i) == gunIndex) GunButonClicked(cell);
  }
  // Height for the whole list, three cells at a spacing of 100 giving 300, and never below 0.
  if (auto* rt = content->GetComponent<fw::ui::RectTransform>())
    rt->sizeDelta.y = std::max(0.0f, static_cast<float>(weapons.size()) * cellSpacing);
}

void ShopWidget::GunButonClicked(WeaponCell* weaponCell) {
  PlaySound(SoundType::ButtonClick);
  // Drops the action of the previous selection. The code below uses AddListener, so without this
  // one press could run several actions. A cell without a weapon leaves the button with no action.
  if (BuyButton) BuyButton->onClick.RemoveAllListeners();
  if (!weaponCell || !weaponCell->weapon) return;
  weapon = weaponCell->weapon;
  for (const auto& cell : cells_)
    if (cell) cell->SetTapped(cell.Get() == weaponCell);
  if (WeaponNameText) WeaponNameText->set_text(weapon->name);
  if (WeaponTypeText) WeaponTypeText->set_text(Weapon::TypeName(weapon->Type));

  // Dims every type picture, then lights the one that matches.
  for (const auto& image : WeaponType)
    if (image) image->color = kOtherTypeTint;
  // The enum value doubles as the index of its picture; a negative value would turn huge in the
  // cast and fail the range test.
  const size_t type = static_cast<size_t>(weapon->Type);
  if (type < WeaponType.size() && WeaponType[type]) WeaponType[type]->color = kSelectedTypeTint;

  // The bars take fractions, so each stat is divided by the value that fills its bar: damage 125
  // gives 125 / 500 = 0.25, a clip of 30 gives 30 / 40 = 0.75 and a reload time of 2 gives 2 / 5 =
  // 0.4. fireRate is used undivided.
  if (damange) damange->set_fillAmount(weapon->damange / 500.0f);
  if (fireRate) fireRate->set_fillAmount(weapon->fireRate);
  if (clipSize) clipSize->set_fillAmount(weapon->clipSize / 40.0f);
  if (reloadTime) reloadTime->set_fillAmount(weapon->reloadTime / 5.0f);

  currentWeaponId = weapon->Id;
  // An owned weapon counts as affordable at any balance, so its equip button is not dimmed.
  const bool affordable = weapon->IsOwned() || SettingsKeys::Coins.Get() >= weapon->softCost;
  if (BuyButton) BuyButton->normalColor = affordable ? kNormalTint : kUnaffordableTint;

  if (!weapon->IsOwned()) {
    if (BuyButtonText) BuyButtonText->set_text(std::to_string(weapon->softCost));
    if (BuyButtonCurrencyIcon) BuyButtonCurrencyIcon->SetActive(true);
    if (BuyButton) BuyButton->onClick.AddListener(this, [this] { BuyButtonClicked(); });
  } else if (weapon->IsEquipped()) {
    // No listener is added in this branch, so pressing the button does nothing for the weapon
    // already equipped.
    if (BuyButtonCurrencyIcon) BuyButtonCurrencyIcon->SetActive(false);
    if (BuyButtonText) BuyButtonText->set_text(kEquipedText);
  } else {
    if (BuyButtonCurrencyIcon) BuyButtonCurrencyIcon->SetActive(false);
    if (BuyButtonText) BuyButtonText->set_text(kEquipText);
    if (BuyButton) BuyButton->onClick.AddListener(this, [this] { EquipGun(); });
  }

  for (const auto& mesh : GunMeshes)
    if (mesh) mesh->SetActive(false);
  // The sign is tested before the cast, which would turn -1 into a huge index. A weapon without a
  // mesh leaves the preview empty.
  if (weapon->index >= 0 && static_cast<size_t>(weapon->index) < GunMeshes.size() &&
      GunMeshes[static_cast<size_t>(weapon->index)])
    GunMeshes[static_cast<size_t>(weapon->index)]->SetActive(true);
}

// Actions -----------------------------------------------------------------------------

void ShopWidget::BuyButtonClicked() {
  PlaySound(SoundType::ButtonClick);
  if (!weapon) return;
  const int coins = SettingsKeys::Coins.Get();
  // An exact balance is enough: 500 coins buy a weapon that costs 500 and leave 0.
  if (coins >= weapon->softCost) {
    SettingsKeys::Coins.Set(coins - weapon->softCost);
    SettingsKeys::WeaponOwned.Set(currentWeaponId, "1");
    // Comes after the new balance is stored, so that the top bar can pick it up.
    if (TopBarWidget::Instance) TopBarWidget::Instance->Refresh();
    // weapon->index serves as a position in `weapons`, so the two must agree for the same weapon
    // to stay selected. The rebuild finds it owned and offers to equip it.
    InitializeWeapons(weapon->index);
  } else if (InfoPanelWidget::Instance) {
    InfoPanelWidget::Instance->Show(
        kNotEnoughCoinsText, "OK",
        [] {
          // Looked up again at the press, since the panel may be gone by then.
          if (InfoPanelWidget::Instance) InfoPanelWidget::Instance->Hide();
        },
        "", nullptr);
  }
}

void ShopWidget::EquipGun() {
  if (!weapon) return;
  // Both keys describe the equipped weapon, one by Id and one by Gameindex, so they are written
  // together, and before the rebuild, which asks IsEquipped again.
  SettingsKeys::CurrentWeapon.Set(currentWeaponId);
  SettingsKeys::GameGunIndex.Set(weapon->Gameindex);
  InitializeWeapons(weapon->index);
  PlaySound(SoundType::ButtonClick);
}

void ShopWidget::BackButtonClickHandler() {
  PlaySound(SoundType::BackBtn);
  Hide();
}
