// Light flicker: the lamp and the car light go off and on in cycles no longer than
// 1.5 s plus a frame, stand still at time scale 0, and stop for good once the object
// is found inactive.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/player/LightFlicker.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LightFlickerTest : public ::testing::Test {
 protected:
  LightFlickerTest() {
    post = fw::GameObject::Create("Lamp Post");
    lamp = fw::GameObject::Create("Lamp", post->transform());
    car = fw::GameObject::Create("Car Light", post->transform());
    auto* f = post->AddComponent<LightFlicker>();
    f->lightToFlicker = lamp;
    f->carLightToFlicker = car;
  }
  // Runs `frames` frames and returns the game times at which the car light came back
  // on (the end of a cycle).
  std::vector<float> CycleEnds(int frames) {
    std::vector<float> ends;
    bool carOn = car->activeSelf();
    for (int i = 0; i < frames; ++i) {
      engine.Step(kFrame);
      if (car->activeSelf() && !carOn) ends.push_back(fw::Time::time());
      carOn = car->activeSelf();
    }
    return ends;
  }

  fw::Engine engine;
  fw::GameObject* post = nullptr;
  fw::GameObject* lamp = nullptr;
  fw::GameObject* car = nullptr;
};

TEST_F(LightFlickerTest, CyclesLastAtMostOneAndAHalfSecondsAndAFrame) {
  const std::vector<float> ends = CycleEnds(60 * 60);  // a minute
  ASSERT_GT(ends.size(), 40u);  // a cycle averages 0.75 s
  float longest = 0, shortest = 100;
  for (size_t i = 1; i < ends.size(); ++i) {
    longest = std::max(longest, ends[i] - ends[i - 1]);
    shortest = std::min(shortest, ends[i] - ends[i - 1]);
  }
  // Each of the four waits ends on a frame boundary: up to a frame late each.
  EXPECT_LE(longest, 1.5f + 5 * kFrame);
  EXPECT_GE(shortest, kFrame);
  EXPECT_GT(longest, 0.75f);  // random lengths, not a fixed beat
}

TEST_F(LightFlickerTest, StandsStillAtTimeScaleZero) {
  CycleEnds(37);
  fw::Time::set_timeScale(0);
  const bool lampOn = lamp->activeSelf(), carOn = car->activeSelf();
  EXPECT_TRUE(CycleEnds(600).empty());
  EXPECT_EQ(lamp->activeSelf(), lampOn);
  EXPECT_EQ(car->activeSelf(), carOn);
  fw::Time::set_timeScale(1);
  EXPECT_FALSE(CycleEnds(120).empty());
}

TEST_F(LightFlickerTest, NotRestartedOnceTheObjectWasInactive) {
  ASSERT_FALSE(CycleEnds(120).empty());
  post->SetActive(false);
  engine.Step(kFrame);
  post->SetActive(true);
  const bool lampOn = lamp->activeSelf(), carOn = car->activeSelf();
  EXPECT_TRUE(CycleEnds(300).empty());
  EXPECT_EQ(lamp->activeSelf(), lampOn);
  EXPECT_EQ(car->activeSelf(), carOn);
}

}  // namespace
