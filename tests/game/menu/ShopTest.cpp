// The weapon shop: first-play ownership, selecting, buying, equipping, the stat bars,
// the preview, and the weapon data files.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/HomeWidget.h"
#include "game/ui/InfoPanelWidget.h"
#include "game/ui/RotateGunComponent.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TopBarWidget.h"
#include "game/ui/WeaponCell.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

// Runs the weapon shop in the menu scene and checks that its cells, its detail view and the stored
// prefs agree. A test prepares coins and ownership in prefs, opens the shop, selects a weapon by
// Id and presses the one buy button, whose label and action follow the weapon's state: price,
// "Equip" or "Equiped". Ownership is stored under "IsLocked" plus the Id, where "1" means owned. A
// second fixture below needs no scene: it loads weapon data files, partly from a folder the test
// fills itself.
class ShopTest : public menu_test::MenuFixture {
 protected:
  // Opens the shop from the home screen, as the player does.
  ShopWidget& OpenShop() {
    // Every call loads the menu scene again, so take the returned reference anew and do not keep
    // one from before.
    SkipDailyReward();
    StartMenu();
    Tap(HomeWidget::Instance->ShopButton);
    EXPECT_TRUE(Shown(ShopWidget::Instance->shopWidget));
    return *ShopWidget::Instance;
  }
  // The live cell of the weapon with that Id.
  WeaponCell* Cell(const std::string& id) {
    // Empty references in the list are skipped before the weapon is read.
    for (const auto& cell : ShopWidget::Instance->cells())
      if (cell && cell->weapon->Id == id) return cell.Get();
    // This records a failure without stopping the test, so a caller has to allow for the null;
    // Select does.
    ADD_FAILURE() << "no cell for " << id;
    return nullptr;
  }
  // Scrolls the list until the weapon's cell is in view, then taps it.
  void Select(const std::string& id) {
    WeaponCell* cell = Cell(id);
    ASSERT_NE(cell, nullptr);
    // A starting value only: the loop below replaces it with the scroll list that really contains
    // the cell.
    auto* list = FindType<fw::ui::ScrollRect>(false);
    for (const auto& scroll : fw::GameObject::FindObjectsOfType<fw::ui::ScrollRect>(false))
      if (cell->transform()->IsChildOf(scroll->transform())) list = scroll;
    ASSERT_NE(list, nullptr);
    // At most ten drags of 150 pixels. Both rectangles are read again each time because the drag
    // moves the cell; if it never comes into view, the tap afterwards reports the failure.
    for (int i = 0; i < 10; ++i) {
      const fw::ScreenRect view = list->ViewRect();
      const fw::ScreenRect at = cell->GetComponent<fw::ui::RectTransform>()->GetScreenRect();
      // The whole height of the cell must be inside the view, since the list may cut off a cell at
      // its edge and the press would miss.
      if (at.y >= view.y && at.Bottom() <= view.Bottom()) break;
      const float by = at.y < view.y ? 150.0f : -150.0f;  // a finger moving up scrolls down the list
      fw::ui::UiService::Drag(list->gameObject(), {0.0f, by}, 5);
    }
    Tap(cell->gunButton);
    ASSERT_EQ(ShopWidget::Instance->currentWeaponId, id);
  }
  static std::string Label(const ShopWidget& shop) { return shop.BuyButtonText->text(); }
};

TEST_F(ShopTest, FreshInstallOwnsOnlyTheFirstWeaponWhichIsEquippedAndSelected) {
  ShopWidget& shop = OpenShop();
  // Fatal, as the first entry is read next.
  ASSERT_GE(shop.weapons.size(), 6u);
  EXPECT_EQ(shop.weapons[0]->Id, "AK47");
  EXPECT_EQ(fw::Prefs::GetInt("ISFIRSTPLAY", 0), 1);
  ASSERT_EQ(shop.cells().size(), shop.weapons.size());
  for (size_t i = 0; i < shop.weapons.size(); ++i) {
    const Weapon& w = *shop.weapons[i];
    SCOPED_TRACE(w.Id);
    EXPECT_EQ(w.index, static_cast<int>(i)) << "index is the list position";
    // The stored value reads the other way round from its key: "1" for the first weapon, which is
    // owned, and "0" for the rest.
    EXPECT_EQ(fw::Prefs::GetString("IsLocked" + w.Id, "?"), i == 0 ? "1" : "0");
    const WeaponCell& cell = *shop.cells()[i];
    EXPECT_EQ(Shown(cell.selectedMask), w.Id == "AK47");
    EXPECT_EQ(Shown(cell.locked), i != 0);
    EXPECT_EQ(cell.gunIcon->sprite, "textures/WeaponIcons/" + w.Id);
    EXPECT_TRUE(std::filesystem::exists(fw::Assets::FullPath(cell.gunIcon->sprite + ".png")));
    // The images follow the order of the WeaponType values, so exactly the one at the weapon's
    // type is active.
    for (size_t t = 0; t < cell.WeaponType.size(); ++t)
      EXPECT_EQ(cell.WeaponType[t]->activeSelf(), t == static_cast<size_t>(w.Type));
  }
  EXPECT_EQ(shop.currentWeaponId, "AK47");
  EXPECT_EQ(shop.WeaponNameText->text(), "AK47");
  EXPECT_EQ(Label(shop), "Equiped");
  EXPECT_FALSE(Shown(shop.BuyButtonCurrencyIcon));
  EXPECT_EQ(shop.BuyButton->onClick.GetListenerCount(), 0);

  // Ownership is initialised once: a later start keeps what was bought.
  fw::Prefs::SetString("IsLockedM9", "1");
  StartMenu();
  EXPECT_EQ(fw::Prefs::GetString("IsLockedM9", "0"), "1");
}

TEST_F(ShopTest, BuyingNeedsTheWholePrice) {
  struct Case {
    int coins;
    bool bought;
  };
  // The two sides of the limit: one coin short is refused, and exactly the price is enough.
  for (const Case& c : {Case{4999, false}, Case{5000, true}}) {
    SCOPED_TRACE(c.coins);
    // Also removes the first-play mark, so the second pass starts from a fresh set of owned
    // weapons instead of the first pass's prefs.
    fw::Prefs::DeleteAll();
    fw::Prefs::SetInt("Coins", c.coins);
    ShopWidget& shop = OpenShop();
    Select("M4");
    // Fatal, because the coin amounts above are chosen for this price in the weapon's data file.
    ASSERT_EQ(shop.weapon->softCost, 5000);
    EXPECT_EQ(Label(shop), "5000");
    EXPECT_TRUE(Shown(shop.BuyButtonCurrencyIcon));
    Tap(shop.BuyButton);

    InfoPanelWidget& panel = *InfoPanelWidget::Instance;
    EXPECT_EQ(Shown(panel.infoPanelWidget), !c.bought);
    // 5000 less 5000 leaves 0, and a refused purchase leaves 4999 untouched. The default of -1
    // tells a missing key from a real zero.
    EXPECT_EQ(fw::Prefs::GetInt("Coins", -1), c.bought ? 0 : 4999);
    EXPECT_EQ(fw::Prefs::GetString("IsLockedM4", "0"), c.bought ? "1" : "0");
    EXPECT_EQ(fw::Prefs::GetString("CurrentWeapon", "AK47"), "AK47") << "buying does not equip";
    EXPECT_EQ(TopBarWidget::Instance->coinsText->text(), c.bought ? "0" : "4999");
    EXPECT_EQ(shop.currentWeaponId, "M4") << "the weapon stays selected";
    if (c.bought) {
      // The cells are checked one frame after the purchase, and Cell looks the weapon up again
      // instead of keeping an older pointer.
      Frames(1);
      EXPECT_EQ(Label(shop), "Equip");
      EXPECT_FALSE(Shown(shop.BuyButtonCurrencyIcon));
      EXPECT_FALSE(Shown(Cell("M4")->locked));
    } else {
      EXPECT_EQ(panel.titleText->text(), "You do not have enough coins");
      EXPECT_TRUE(Shown(panel.YesButton));
      EXPECT_FALSE(Shown(panel.NoButton));
      EXPECT_EQ(panel.YesButtonText->text(), "OK");
      Tap(panel.YesButton);
      EXPECT_FALSE(Shown(panel.infoPanelWidget));
    }
  }
}

TEST_F(ShopTest, EquippingStoresTheWeaponAndItsKitPosition) {
  // With the first-play mark set, the shop skips its initial setup, so ownership must be written
  // by hand. Without the mark, that setup would store "0" for SVD.
  fw::Prefs::SetInt("ISFIRSTPLAY", 1);
  fw::Prefs::SetString("IsLockedAK47", "1");
  fw::Prefs::SetString("IsLockedSVD", "1");
  ShopWidget& shop = OpenShop();
  Select("SVD");
  EXPECT_EQ(Label(shop), "Equip");
  Tap(shop.BuyButton);
  EXPECT_EQ(fw::Prefs::GetString("CurrentWeapon", ""), "SVD");
  // What is stored is Gameindex, a field apart from index, the position in the shop's list.
  EXPECT_EQ(fw::Prefs::GetInt("GameGunIndex", -1), shop.weapon->Gameindex);
  EXPECT_EQ(shop.currentWeaponId, "SVD");
  EXPECT_EQ(Label(shop), "Equiped");
  EXPECT_EQ(shop.BuyButton->onClick.GetListenerCount(), 0) << "an equipped weapon's button does nothing";
  Frames(1);
  EXPECT_TRUE(Shown(Cell("SVD")->selectedMask));
  EXPECT_FALSE(Shown(Cell("AK47")->selectedMask));
}

TEST_F(ShopTest, SelectionFillsTheStatBarsTypeImagesAndPreview) {
  ShopWidget& shop = OpenShop();
  Select("M4");  // damange 250, fireRate 0.6, clipSize 30, reloadTime 2.5
  // The raw values become fractions of a full bar: damange 250 of 500 is 0.5, fireRate 0.6 is used
  // as it is, and a clipSize of 30 fills 0.75, as 30 of 40 would.
  EXPECT_FLOAT_EQ(shop.damange->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(shop.fireRate->fillAmount(), 0.6f);
  EXPECT_FLOAT_EQ(shop.clipSize->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(shop.reloadTime->fillAmount(), 0.5f);
  EXPECT_EQ(shop.WeaponNameText->text(), "M4");
  EXPECT_EQ(shop.WeaponTypeText->text(), "Assualt");
  ASSERT_EQ(shop.WeaponType.size(), 4u);
  // The type images all stay in place and are told apart by colour: full white for the selected
  // type, here index 1, and another colour for the others.
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(shop.WeaponType[static_cast<size_t>(t)]->color == glm::vec4(1.0f), t == 1) << t;
  ASSERT_EQ(shop.GunMeshes.size(), shop.weapons.size());
  // One model per weapon, with only the selected one visible; M4 is at position 3 and SVD,
  // selected next, at 5.
  for (size_t i = 0; i < shop.GunMeshes.size(); ++i) EXPECT_EQ(Shown(shop.GunMeshes[i]), i == 3u) << i;

  Select("SVD");  // damange 450 of 500: the bars follow the new weapon
  EXPECT_FLOAT_EQ(shop.damange->fillAmount(), 0.9f);
  EXPECT_EQ(shop.WeaponTypeText->text(), "Sniper");
  EXPECT_TRUE(Shown(shop.GunMeshes[5]));
  EXPECT_FALSE(Shown(shop.GunMeshes[3]));
}

TEST_F(ShopTest, DraggingThePreviewTurnsTheModelAboutItsVerticalAxis) {
  OpenShop();
  auto* spinner = FindType<RotateGunComponent>();
  ASSERT_NE(spinner, nullptr);
  ASSERT_TRUE(spinner->Gun);
  const float before = spinner->Gun->localEulerAngles().y;
  ASSERT_TRUE(fw::ui::UiService::Drag(spinner->gameObject(), {60.0f, 0.0f}, 6));
  // Euler angles wrap at 360, so the plain difference can be a full turn off: from 30 to 330 gives
  // 300, which the loops below bring to -60.
  float turned = spinner->Gun->localEulerAngles().y - before;
  while (turned > 180.0f) turned -= 360.0f;
  while (turned < -180.0f) turned += 360.0f;
  // Dragging right turns by minus the movement, one degree per pixel; the first
  // pixels below the drag threshold start the drag and are counted by it.
  EXPECT_NEAR(turned, -60.0f, 0.5f);
}

TEST_F(ShopTest, BackHidesTheShopAndKeepsOneHandler) {
  ShopWidget& shop = OpenShop();
  Tap(shop.BackButton);
  EXPECT_FALSE(Shown(shop.shopWidget));
  EXPECT_TRUE(Shown(HomeWidget::Instance->homeWidget));
  // Each switch-on adds the click handler, so each switch-off has to remove it. Otherwise three
  // rounds would leave four handlers and one tap would go back four times.
  for (int i = 0; i < 3; ++i) {
    shop.set_enabled(false);
    shop.set_enabled(true);
  }
  EXPECT_EQ(shop.BackButton->onClick.GetListenerCount(), 1);
}

// Loads weapon files without any menu. Write puts files under the test's own data folder, which
// takes effect once a test points the asset root there.
class WeaponFileTest : public fw::test::GameFixture {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dataDir() + "/assets/data/weapons");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a later Load reads it.
    std::ofstream(dataDir() + "/assets/data/weapons/" + name) << text;
  }
  // The asset root is shared by the whole process. It is put back here so that tests running
  // afterwards find the real assets.
  ~WeaponFileTest() override { fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets"); }
};

TEST_F(WeaponFileTest, CatalogueFilesReadWithTheirFileNameAsName) {
  // The asset root is not redirected here, so this reads the real catalogue file. The name comes
  // from the file name and the Id from the contents; for AK47 they agree.
  std::shared_ptr<Weapon> ak = Weapon::Load("data/weapons/AK47.json");
  EXPECT_EQ(ak->name, "AK47");
  EXPECT_EQ(ak->Id, "AK47");
  EXPECT_EQ(ak->Type, WeaponType::Assualt);
  EXPECT_EQ(ak->softCost, 0);
  EXPECT_STREQ(Weapon::TypeName(WeaponType::Submachine), "Submachine");
}

TEST_F(WeaponFileTest, BrokenFilesAreReportedWithFileAndPath) {
  fw::Assets::SetRoot(dataDir() + "/assets");
  // Each file breaks one rule: text where a number belongs, no Id, a type outside the known
  // values, and an unknown key. Apart from the one without an Id, they carry a valid Id, so the
  // reported path can point only to the intended mistake.
  Write("Bad.json", R"({"Id": "Bad", "damange": "lots"})");
  Write("NoId.json", R"({"index": 2})");
  Write("Type.json", R"({"Id": "T", "Type": 7})");
  Write("Extra.json", R"({"Id": "E", "price": 3})");
  struct Case {
    const char* file;
    const char* path;
  };
  // The expected path names the offending key, even one that is absent, as with "/Id". A file that
  // does not exist has no contents to point into, so its path is empty.
  for (const Case& c : {Case{"data/weapons/Bad.json", "/damange"}, Case{"data/weapons/NoId.json", "/Id"},
                        Case{"data/weapons/Type.json", "/Type"}, Case{"data/weapons/Extra.json", "/price"},
                        Case{"data/weapons/Missing.json", ""}}) {
    SCOPED_TRACE(c.file);
    try {
      Weapon::Load(c.file);
      // Reached only when Load returns normally. An exception of another type is not caught here
      // and fails the test too.
      ADD_FAILURE() << "no error";
    } catch (const fw::DataError& e) {
      EXPECT_EQ(e.file(), c.file);
      EXPECT_EQ(e.jsonPath(), c.path);
    }
  }
}

}  // namespace

namespace {

class ShopStatesTest : public ShopTest {};

TEST_F(ShopStatesTest, TheTappedWeaponIsMarkedEachCellShowsNameAndPriceAndAnUnaffordableBuyLooksOff) {
  ShopWidget& shop = OpenShop();
  // The marker reference is checked first, so a cell without one counts as not tapped.
  auto tapped = [](const WeaponCell* c) { return c->tappedMarker && c->tappedMarker->activeInHierarchy(); };
  for (const auto& cell : shop.cells()) {
    SCOPED_TRACE(cell->weapon->Id);
    EXPECT_EQ(cell->nameText->text(), cell->weapon->name);
    EXPECT_EQ(cell->priceText->text(), std::to_string(cell->weapon->softCost));
    EXPECT_EQ(Shown(cell->priceDisplay), !cell->weapon->IsOwned()) << "the price shows while not owned";
    EXPECT_EQ(tapped(cell.Get()), cell.Get() == shop.cells().front().Get()) << "the first weapon is shown at start";
  }
  // M9 costs 1500, so 1499 and 1500 are the two sides of the limit; 0 and 9000 lie well away from
  // it.
  const struct {
    int coins;
    bool dimmed;
  } cases[] = {{0, true}, {1499, true}, {1500, false}, {9000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // The coins are written before selecting because the button's look is checked after the
    // selection has been applied to the new amount.
    fw::Prefs::SetInt("Coins", c.coins);
    Select("M9");  // 1500 coins
    for (const auto& cell : shop.cells()) EXPECT_EQ(tapped(cell.Get()), cell->weapon->Id == "M9") << cell->weapon->Id;
    // Any normal colour other than white counts as dimmed, so the exact shade can change without
    // breaking the test.
    EXPECT_EQ(shop.BuyButton->normalColor != glm::vec4(1.0f), c.dimmed);
    // The button must stay pressable, since pressing it without enough coins is what brings up the
    // message panel.
    EXPECT_TRUE(shop.BuyButton->IsInteractable()) << "still pressable: it says why";
  }
  Select("AK47");  // owned: never dimmed
  EXPECT_EQ(shop.BuyButton->normalColor, glm::vec4(1.0f));
}

}  // namespace
