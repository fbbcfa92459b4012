// The mission HUD's weapon buttons on a recording weapon inventory, the profile's weapon
// icons, and the menu camera's swing.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIManager.h"
#include "game/ui/CameraRotate.h"
#include "game/ui/ProfileWeaponComponent.h"
#include "game/ui/WeaponComponent.h"
#include "kit/IWeaponInventory.h"
#include "tests/game/menu/MenuFixture.h"

namespace {

// Stands in for the kit's inventory: records every weapon it is asked to hold.
class RecordingInventory : public fw::Behaviour, public fw::IWeaponInventory {
 public:
  // Kept in call order, so a test can compare the whole history and notice a repeated or extra
  // call, not just the last weapon.
  std::vector<int> selected;
  void SetWeapon(int position) override { selected.push_back(position); }
};

// Builds a small HUD by hand instead of loading a scene: a canvas, a UIManager hub that points to
// the inventory and the zoom overlay, and buttons added by each test. The buttons reach the
// inventory through the hub, so the hub has to be filled in before one is tapped.
class HudWeaponTest : public menu_test::MenuFixture {
 protected:
  HudWeaponTest() {
    canvas_ = fw::GameObject::Create("Hud");
    canvas_->AddComponent<fw::ui::Canvas>();
    auto* hub = fw::GameObject::Create("Hub")->AddComponent<UIManager>();
    inventory_ = fw::GameObject::Create("PlayerWeapons")->AddComponent<RecordingInventory>();
    hub->playerWeapons = inventory_->gameObject();
    zoom_ = fw::GameObject::Create("Zoom", canvas_->transform());
    hub->zoomImage = zoom_;
  }
  // A HUD weapon button for `id`, owned or not, placed at `x` so that taps reach it.
  WeaponComponent* Button(const std::string& id, bool owned, float x) {
    // Despite the key's name, "1" means owned and "0" means locked. It is stored before the
    // component exists, so it is there when the component starts.
    fw::Prefs::SetString("IsLocked" + id, owned ? "1" : "0");
    fw::GameObject* root = fw::GameObject::Create(id, canvas_->transform());
    root->AddComponent<fw::ui::RectTransform>()->Place({0, 0}, {x, 600}, {100, 100});
    root->AddComponent<fw::ui::Image>();
    auto* component = root->AddComponent<WeaponComponent>();
    component->weaponButton = root->AddComponent<fw::ui::Button>();
    component->weaponIcon = root->GetComponent<fw::ui::Image>();
    component->LockedGo = fw::GameObject::Create("Locked", root->transform());
    component->Selected = fw::GameObject::Create("Selected", root->transform());
    // Starts unmarked, so a marker that is active later was set by a selection.
    component->Selected->SetActive(false);
    auto weapon = std::make_shared<Weapon>();
    weapon->Id = id;
    // The inventory position follows from the place on screen: x = 100 gives 1, 300 gives 3 and
    // 500 gives 5. These are the numbers the tests expect in the recorded list.
    weapon->Gameindex = static_cast<int>(x) / 100;
    component->weapon = weapon;
    return component;
  }

  // Plain pointers to scene objects; the fixture does not delete them itself.
  fw::GameObject* canvas_ = nullptr;
  fw::GameObject* zoom_ = nullptr;
  RecordingInventory* inventory_ = nullptr;
};

TEST_F(HudWeaponTest, OwnedButtonsSelectThroughTheInventoryAndMarkTheChoice) {
  fw::Prefs::SetInt("GameGunIndex", 1);
  WeaponComponent* ak = Button("AK47", true, 100);
  WeaponComponent* m4 = Button("M4", true, 300);
  // The components do their set-up in this frame; before it the icon, the lock and the click
  // handler are not to be relied on.
  Frames(1);
  EXPECT_EQ(ak->weaponIcon->sprite, "textures/WeaponIcons/AK47");
  EXPECT_FALSE(ak->LockedGo->activeSelf());
  EXPECT_EQ(m4->weaponButton->onClick.GetListenerCount(), 1);

  Tap(m4->weaponButton);
  EXPECT_EQ(inventory_->selected, std::vector<int>{3});
  EXPECT_EQ(fw::Prefs::GetString("CurrentWeapon", ""), "M4");
  EXPECT_TRUE(m4->Selected->activeSelf());
  EXPECT_FALSE(ak->Selected->activeSelf());
  EXPECT_FALSE(zoom_->activeSelf()) << "selecting hides the scope overlay";
  EXPECT_EQ(fw::Prefs::GetInt("GameGunIndex", -1), 1) << "the HUD choice does not touch the mission-start weapon";

  // The first tap hid the overlay, so it is shown again to prove that the second selection hides
  // it too.
  zoom_->SetActive(true);
  Tap(ak->weaponButton);
  EXPECT_EQ(inventory_->selected, (std::vector<int>{3, 1}));
  EXPECT_TRUE(ak->Selected->activeSelf());
  EXPECT_FALSE(m4->Selected->activeSelf());
  EXPECT_FALSE(zoom_->activeSelf());
}

TEST_F(HudWeaponTest, WeaponNotOwnedShowsItsLockAndDoesNothing) {
  WeaponComponent* svd = Button("SVD", false, 500);
  WeaponComponent* ak = Button("AK47", true, 100);
  Frames(1);
  EXPECT_TRUE(svd->LockedGo->activeSelf());
  EXPECT_EQ(svd->weaponButton->onClick.GetListenerCount(), 0);
  Tap(svd->weaponButton);
  EXPECT_TRUE(inventory_->selected.empty());
  EXPECT_FALSE(fw::Prefs::HasKey("CurrentWeapon"));
  // It does not listen either: another button's choice leaves it alone.
  svd->Selected->SetActive(true);
  Tap(ak->weaponButton);
  EXPECT_TRUE(svd->Selected->activeSelf());
}

TEST_F(HudWeaponTest, ButtonsOfAnEndedSceneAreNotCalled) {
  WeaponComponent* ak = Button("AK47", true, 100);
  WeaponComponent* gone = Button("M4", true, 300);
  Frames(1);
  // The event is static, so the test compares with the count before the destruction and does not
  // assume how many listeners there are.
  const int listeners = WeaponComponent::OnGunSelectionChanged.Count();
  fw::Object::DestroyImmediate(gone->gameObject());
  EXPECT_EQ(WeaponComponent::OnGunSelectionChanged.Count(), listeners - 1);
  Tap(ak->weaponButton);  // would touch the destroyed button's marker if it were called
  EXPECT_TRUE(ak->Selected->activeSelf());
}

TEST_F(HudWeaponTest, SelectingWithoutAnInventoryStillStoresTheChoice) {
  WeaponComponent* ak = Button("AK47", true, 100);
  Frames(1);
  // Destroyed after the button has started, so the tap meets a hub whose inventory has gone. The
  // choice must be stored all the same.
  fw::Object::DestroyImmediate(inventory_->gameObject());
  Tap(ak->weaponButton);
  EXPECT_EQ(fw::Prefs::GetString("CurrentWeapon", ""), "AK47");
}

TEST_F(HudWeaponTest, ProfileIconShowsItsLockExactlyWhenNotOwned) {
  for (bool owned : {true, false}) {
    SCOPED_TRACE(owned);
    // Written before the icon is created, because each pass builds a new icon that reads the value
    // when it starts.
    fw::Prefs::SetString("IsLockedMP5", owned ? "1" : "0");
    auto* icon = fw::GameObject::Create("Icon", canvas_->transform())->AddComponent<ProfileWeaponComponent>();
    icon->weaponIcon = icon->gameObject()->AddComponent<fw::ui::Image>();
    icon->LockedGo = fw::GameObject::Create("Lock", icon->transform());
    icon->weapon = Weapon::Load("data/weapons/MP5.json");
    Frames(1);
    EXPECT_EQ(icon->weaponIcon->sprite, "textures/WeaponIcons/MP5");
    EXPECT_EQ(icon->LockedGo->activeSelf(), !owned);
  }
}

TEST(CameraRotateTest, SwingsFiveDegreesASecondBetweenItsLimits) {
  // A plain TEST has no menu fixture, so it makes its own engine, which must exist before the
  // objects are created.
  fw::Engine engine;
  fw::GameObject* character = fw::GameObject::Create("Character");
  character->transform()->set_position({0, 0, 0});
  fw::GameObject* camera = fw::GameObject::Create("Camera");
  camera->transform()->set_position({0, 1.5f, -4});
  auto* swing = camera->AddComponent<CameraRotate>();
  swing->mainMenuCharacter = character->transform();

  const float frame = 1.0f / 60.0f;
  // The first step runs Start, so the distance and the first yaw are measured after any set-up of
  // the camera.
  engine.Step(frame);  // Start
  // Both begin beyond the far end of the expected range of -0.1 to 0.4, so the first sample
  // replaces them.
  float lowest = 1.0f, highest = -1.0f;
  int turns = 0;
  float lastDirection = swing->direction();
  const glm::vec3 centre = character->transform()->position();
  // Measures the angle from the camera's position around the character, independently of the
  // rotation that the limits are checked on.
  auto yaw = [&] {
    const glm::vec3 p = camera->transform()->position() - centre;
    return std::atan2(static_cast<double>(p.x), static_cast<double>(p.z)) * 180.0 / 3.14159265358979;
  };
  const float distance = glm::length(camera->transform()->position() - centre);
  double previous = yaw();
  // 2400 frames make 40 s, or 200 degrees of travel.
  for (int i = 0; i < 60 * 40; ++i) {
    engine.Step(frame);
    const double now = yaw();
    double step = std::abs(now - previous);
    // The camera starts behind the character, right at the wrap. Going from 179.96 to -179.96
    // gives a raw difference of 359.92, which this turns into the true 0.08.
    if (step > 180.0) step = 360.0 - step;  // atan2 wraps at the back of the character
    // A frame covers 5/60, about 0.083 degrees. This also holds on the frames where the swing
    // turns round, so the camera may not pause or jump at a limit.
    EXPECT_NEAR(step, 5.0 * frame, 1e-3) << "frame " << i;
    previous = now;
    const float y = camera->transform()->rotation().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    if (swing->direction() != lastDirection) ++turns;
    lastDirection = swing->direction();
    ASSERT_NEAR(glm::length(camera->transform()->position() - centre), distance, 1e-3f) << "the camera orbits";
  }
  // 40 s at 5 deg/s covers the 58-degree swing more than three times.
  EXPECT_GE(turns, 3);
  // The limits are on the quaternion's y, not on degrees. For a turn about the vertical axis y is
  // the sine of half the angle, so 0.4 is about 47.2 degrees and -0.1 about -11.5. One frame
  // changes y by roughly 0.0007, so the tolerance allows an overshoot of two frames or so.
  EXPECT_NEAR(highest, 0.4f, 0.002f);
  EXPECT_NEAR(lowest, -0.1f, 0.002f);
}

}  // namespace
