// The player's hit points: pain sounds by the size of the hit, one pain sound per half
// second, the dead take no more than the hurt sound, invulnerability, the blocked
// melee hit, healing bounds, negative heals with and without hunger, starvation, and
// the death event one second after the fatal hit. Also the health readouts.
#include <cmath>

#include <glm/geometric.hpp>

#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

class PlayerVitalsTest : public PlayerFixture {};

TEST_F(PlayerVitalsTest, PainSoundFollowsTheHitAndWhatIsLeft) {
  struct Case {
    float start, damage, left;
    const char* sound;
  };
  const Case cases[] = {
      {100, 30, 70, "painLittle"},
      {100, 31, 69, "painBig"},
      {45, 6, 39, "painBig"},     // leaves fewer than 40
      {46, 6, 40, "painLittle"},  // 40 is not fewer than 40
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    player->hitPoints = c.start;
    Seconds(1.0f);  // past the pain sound's pause
    ClearSounds();
    player->ApplyDamage(c.damage, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, c.left);
    EXPECT_EQ(Played(c.sound), 1);
    EXPECT_EQ(Played("painLittle") + Played("painBig"), 1);
    EXPECT_EQ(Played("PlayerHurt"), 1);
  }
}

TEST_F(PlayerVitalsTest, TwoHitsWithinHalfASecondPlayOnePainSound) {
  Build();
  player->ApplyDamage(5, nullptr, false);
  Seconds(0.45f);
  player->ApplyDamage(5, nullptr, false);
  EXPECT_EQ(Played("painLittle"), 1);
  Seconds(0.4f);  // the pause is at most 0.75 s
  player->ApplyDamage(5, nullptr, false);
  EXPECT_EQ(Played("painLittle"), 2);
  EXPECT_FLOAT_EQ(player->hitPoints, 85);
}

TEST_F(PlayerVitalsTest, AHitOnTheDeadOnlyPlaysTheHurtSound) {
  Build();
  for (bool showHpUnderZero : {true, false}) {
    SCOPED_TRACE(showHpUnderZero);
    player->showHpUnderZero = showHpUnderZero;
    player->hitPoints = 0.5f;
    painOverlay->SetActive(false);
    Seconds(1.0f);
    ClearSounds();
    const glm::vec3 kickBefore = camera->kickAngles();
    player->ApplyDamage(20, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, showHpUnderZero ? 0.5f : 0.0f);
    EXPECT_EQ(Played("PlayerHurt"), 1);
    EXPECT_EQ(Played("painLittle") + Played("painBig") + Played("PlayerDie") + Played("die"), 0);
    EXPECT_FALSE(painOverlay->activeSelf());
    EXPECT_EQ(camera->kickAngles(), kickBefore);
  }
}

TEST_F(PlayerVitalsTest, InvulnerableKeepsHitPointsButFeelsTheHit) {
  Build([](FPSPlayer& p) { p.invulnerable = true; });
  player->ApplyDamage(50, nullptr, false);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
  EXPECT_TRUE(painOverlay->activeSelf()) << "pain flash";
  EXPECT_EQ(Played("painBig"), 1);
  EXPECT_GT(glm::length(camera->kickAngles()), 0.0f);
}

TEST_F(PlayerVitalsTest, ARaisedBlockTakesAQuarterOfAMeleeHitFacingIt) {
  struct Case {
    bool melee;
    float left;
    bool blocked;
  };
  const Case cases[] = {{true, 90, true}, {false, 60, false}};  // the weapon blocks melee only
  Build();
  Seconds(2.5f);
  GameObject* enemy = GameObject::Create("Enemy");
  enemy->transform()->localPosition = {0.3f, 1.0f, 2.0f};  // in front of the player
  for (const Case& c : cases) {
    SCOPED_TRACE(c.melee);
    Seconds(1.0f);
    player->hitPoints = 100;
    WeaponBehavior* w = Weapon();
    ASSERT_NE(w, nullptr);
    w->zoomIsBlock = true;
    w->blockDefenseAmt = 0.75f;
    w->blockCoverage = 0.5f;
    w->onlyBlockMelee = true;
    w->data->blockSound = std::const_pointer_cast<AudioClip>(Clip("blockSound"));
    player->zoomed = true;
    painOverlay->SetActive(false);
    ClearSounds();
    player->ApplyDamage(40, enemy->transform(), c.melee);
    EXPECT_FLOAT_EQ(player->hitPoints, c.left);
    EXPECT_EQ(painOverlay->activeSelf(), !c.blocked) << "no pain flash for a block";
    EXPECT_EQ(Played("blockSound"), c.blocked ? 1 : 0);
    EXPECT_EQ(Played("painBig"), c.blocked ? 0 : 1);
    EXPECT_GT(player->blockAngle, 0.5f);
    // The kick's blend factor is a fixed 0.025 for a block, 0.15 (the cap) for 40 points
    // unblocked; the kick's target is 50 to 100 degrees off on each axis (or 0).
    const float kick = glm::length(camera->kickAngles());
    const float factor = c.blocked ? 0.025f : 0.15f;
    EXPECT_GE(kick, factor * 50.0f - 1e-3f);
    EXPECT_LE(kick, factor * std::sqrt(2.0f) * 100.0f + 1e-3f);
    EXPECT_FALSE(player->blockState) << "a block weapon that is not cancelled by hits keeps blocking";
    EXPECT_TRUE(player->zoomed);
  }
}

TEST_F(PlayerVitalsTest, HealingIsBoundedAndNegativeHealsHurtOutsideHunger) {
  struct Case {
    float start, max, amount;
    bool hungry;
    float left;
    bool painSound;
  };
  const Case cases[] = {
      {150, 200, 200, false, 200, false},  // capped at the maximum
      {0.5f, 200, 50, false, 0.5f, false}, // the dead are not healed
      {100, 200, 50, false, 150, false},
      {100, 200, -30, false, 70, true},    // a hit, with pain feedback
      {100, 200, -5, true, 95, false},     // starvation: no pain sound, no kick
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount << (c.hungry ? " hungry" : ""));
    Seconds(1.0f);
    player->hitPoints = c.start;
    player->maximumHitPoints = c.max;
    ClearSounds();
    const glm::vec3 kickBefore = camera->kickAngles();
    player->HealPlayer(c.amount, c.hungry);
    EXPECT_FLOAT_EQ(player->hitPoints, c.left);
    EXPECT_EQ(Played("painLittle") + Played("painBig"), c.painSound ? 1 : 0);
    EXPECT_EQ(camera->kickAngles() != kickBefore, c.painSound);
  }
}

TEST_F(PlayerVitalsTest, AStarvingPlayerLosesFivePointsEveryThreeSecondsWithTheOverlayOnly) {
  Build([](FPSPlayer& p) {
    p.usePlayerHunger = true;
    p.hungerPoints = 100;
    p.hungerInterval = 1000;
  });
  ClearSounds();
  Seconds(2.9f);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(player->hitPoints, 95);
  EXPECT_TRUE(painOverlay->activeSelf());
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(player->hitPoints, 90);
  EXPECT_EQ(Played("painLittle") + Played("painBig"), 0);
  EXPECT_EQ(glm::length(camera->kickAngles()), 0.0f);
}

TEST_F(PlayerVitalsTest, TheDeathEventComesOnceOneSecondAfterTheFatalHit) {
  Build();
  int died = 0;
  float diedAt = -1;
  FPSPlayer::OnPlayerDied.Add(this, [&] {
    ++died;
    diedAt = Time::time();
  });
  Seconds(0.5f);
  const float hitAt = Time::time();
  player->ApplyDamage(150, nullptr, false);
  EXPECT_EQ(Played("PlayerDie"), 1);
  EXPECT_EQ(Played("die"), 1);
  Seconds(0.5f);
  player->ApplyDamage(150, nullptr, false);  // a second fatal hit within the second
  hero->SendMessage("Die");                  // and the message again
  Seconds(0.4f);
  EXPECT_EQ(died, 0);
  Seconds(0.2f);
  EXPECT_EQ(died, 1);
  EXPECT_NEAR(diedAt - hitAt, 1.0f, kFrame + 1e-4f);
  Seconds(2.0f);
  EXPECT_EQ(died, 1);
  FPSPlayer::OnPlayerDied.Remove(this);
}

TEST_F(PlayerVitalsTest, HealthReadoutsAndLabelColours) {
  struct Case {
    float hp, max;
    float bar;
    const char* text;
    glm::vec4 color;
  };
  const glm::vec4 own{0.2f, 0.6f, 1.0f, 1.0f};
  const Case cases[] = {
      {100, 200, 0.5f, "50", own},
      {25, 100, 0.25f, "25", FPSPlayer::kRed},
      {40, 100, 0.4f, "40", FPSPlayer::kYellow},
      {41, 100, 0.41f, "41", own},
      {62.5f, 100, 0.625f, "62", own},  // halves to even
      {63.5f, 100, 0.635f, "64", own},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    player->maximumHitPoints = c.max;
    player->hitPoints = c.hp;
    player->HealPlayer(0, false);  // a refresh without a change
    EXPECT_FLOAT_EQ(bar->fillAmount(), c.bar);
    EXPECT_EQ(percent->text(), c.text);
    EXPECT_EQ(healthLabel->GetComponent<ui::Text>()->color, c.color);
    EXPECT_FLOAT_EQ(healthLabelValue->healthGui, std::nearbyint(c.hp));
    EXPECT_FLOAT_EQ(healthShadowValue->healthGui, std::nearbyint(c.hp));
  }
}

}  // namespace
}  // namespace fw::test
