// Rocket launcher: one missile per lock however often "Fire" is pressed, launched
// from the barrel and left free of it; no reserve keeps the fire button disabled; the
// weapon put away mid-lock frees the button and stops the dust at once. Game time.
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/player/RocketLauncher.h"
#include "kit/weapons/WeaponBehavior.h"
#include "packages/touch_controls/TouchButton.h"
#include "packages/touch_controls/TouchControls.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Marks the missile template and its copies.
class TestRound : public fw::Behaviour {};
FW_COMPONENT(TestRound);

class RocketLauncherTest : public ::testing::Test {
 protected:
  RocketLauncherTest() {
    fw::GameObject* button = fw::GameObject::Create("Fire Button");
    button->AddComponent<fw::ui::RectTransform>();
    fireButton = button->AddComponent<fw::TouchButton>();

    round = fw::GameObject::Create("Missile");
    round->transform()->set_position({0, -100, 0});
    round->AddComponent<TestRound>();

    weapon = fw::GameObject::Create("RocketLauncher");
    kit = weapon->AddComponent<fw::WeaponBehavior>();
    kit->ammo = 4;
    fw::GameObject::Create("Tube", weapon->transform());  // what the reload animation moves
    fw::GameObject* barrel = fw::GameObject::Create("Barrel", weapon->transform());
    barrel->transform()->localPosition = {0.1f, 0.05f, 0.6f};
    weapon->transform()->set_position({3, 1.5f, -2});
    weapon->transform()->set_rotation(fw::Transform::FromEuler({-10, 35, 0}));
    fw::GameObject* dustObj = fw::GameObject::Create("Dust", weapon->transform());
    dust = dustObj->AddComponent<fw::ParticleSystem>();
    anim = weapon->AddComponent<fw::Animator>();
    anim->controller = fw::Assets::Load<fw::AnimatorController>("data/anim/RocketLauncher.json");

    launcher = weapon->AddComponent<RocketLauncher>();
    launcher->fireButton = fireButton;
    launcher->dustParticleSystem = dust;
    launcher->missile = round;
    launcher->spawnPoint = barrel;
    launcher->rocketLauncherWeaponBehaviour = kit;
    launcher->rocketLauncherAnim = anim;
    launcher->nextFireTime = 3.0f;
    engine.Step(kFrame);
  }
  // Presses "Fire" for one frame and lets go for one.
  void PressFire() {
    fw::TouchControls::Instance().SetButton(this, "Fire", true);
    engine.Step(kFrame);
    fw::TouchControls::Instance().SetButton(this, "Fire", false);
    engine.Step(kFrame);
  }
  void Seconds(float s) {
    for (float t = 0; t < s; t += kFrame) engine.Step(kFrame);
  }
  std::vector<TestRound*> Missiles() {
    std::vector<TestRound*> out;
    for (TestRound* r : fw::GameObject::FindObjectsOfType<TestRound>())
      if (r->gameObject() != round) out.push_back(r);
    return out;
  }

  fw::Engine engine;
  fw::TouchButton* fireButton = nullptr;
  fw::GameObject* round = nullptr;
  fw::GameObject* weapon = nullptr;
  fw::WeaponBehavior* kit = nullptr;
  fw::ParticleSystem* dust = nullptr;
  fw::Animator* anim = nullptr;
  RocketLauncher* launcher = nullptr;
};

TEST_F(RocketLauncherTest, OneMissilePerLock) {
  PressFire();
  ASSERT_EQ(Missiles().size(), 1u);
  EXPECT_TRUE(launcher->isFire);
  EXPECT_FALSE(fireButton->enabled());
  EXPECT_TRUE(dust->isPlaying());
  EXPECT_EQ(anim->currentStateName(), "Reload");
  // Launched at the barrel's world pose and free of the weapon.
  fw::Transform* m = Missiles()[0]->transform();
  fw::Transform* barrel = weapon->transform()->Find("Barrel");
  EXPECT_EQ(m->parent(), nullptr);
  EXPECT_LT(glm::distance(m->position(), barrel->position()), 1e-4f);
  EXPECT_GT(std::abs(glm::dot(m->rotation(), barrel->rotation())), 1 - 1e-5f);

  Seconds(1.0f);
  PressFire();  // within the lock
  Seconds(1.0f);
  PressFire();
  EXPECT_EQ(Missiles().size(), 1u);
  EXPECT_EQ(kit->ammo, 4);  // the kit keeps the count

  Seconds(1.0f);  // the lock is over
  EXPECT_FALSE(launcher->isFire);
  EXPECT_TRUE(fireButton->enabled());
  EXPECT_FALSE(dust->isPlaying());
  PressFire();
  EXPECT_EQ(Missiles().size(), 2u);
}

TEST_F(RocketLauncherTest, NoReserveKeepsTheButtonDisabled) {
  kit->ammo = 0;
  for (int i = 0; i < 5; ++i) {
    fireButton->set_enabled(true);  // whatever enabled it, the next frame disables it
    PressFire();
    EXPECT_FALSE(fireButton->enabled());
  }
  EXPECT_TRUE(Missiles().empty());
  EXPECT_FALSE(launcher->isFire);
  kit->ammo = 2;
  engine.Step(kFrame);
  EXPECT_FALSE(fireButton->enabled());  // only a lock's end or a switch enables it
}

TEST_F(RocketLauncherTest, PuttingTheWeaponAwayEndsTheLock) {
  PressFire();
  ASSERT_TRUE(launcher->isFire);
  weapon->SetActive(false);  // switched to another weapon
  EXPECT_FALSE(launcher->isFire);
  EXPECT_TRUE(fireButton->enabled());
  EXPECT_FALSE(dust->isPlaying());
  Seconds(0.5f);
  weapon->SetActive(true);
  PressFire();  // ready at once, the old lock gone with the component
  EXPECT_EQ(Missiles().size(), 2u);
  Seconds(2.9f);  // the new lock's time, not the old one's
  EXPECT_TRUE(launcher->isFire);
  Seconds(0.2f);
  EXPECT_FALSE(launcher->isFire);
}

}  // namespace
