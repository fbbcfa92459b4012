// Delayed calls and countdowns that come due in the same frame run in the stated
// order of their services, whichever was made first: the delayed call first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "packages/countdown_timer/CountdownTimer.h"
#include "packages/tween/Tween.h"

namespace fw::test {
namespace {

TEST(UpdateServicesOrderTest, ADelayedCallRunsBeforeACountdownEndingInTheSameFrame) {
  for (bool countdownFirst : {true, false}) {
    SCOPED_TRACE(countdownFirst ? "countdown made first" : "delayed call made first");
    Engine engine;
    std::vector<std::string> ran;
    std::shared_ptr<CountdownTimer> timer;
    auto countdown = [&] { timer = CountdownTimer::Register(1.0f, [&] { ran.push_back("time-out"); }); };
    auto delayed = [&] { Tween::DelayedCall(1.0f, [&] { ran.push_back("win"); }); };
    if (countdownFirst) {
      countdown(), delayed();
    } else {
      delayed(), countdown();
    }
    engine.RunFor(1.05f, 0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"win", "time-out"}));
  }
}

}  // namespace
}  // namespace fw::test
