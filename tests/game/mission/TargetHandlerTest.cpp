// The objective tracker on simulated time: counting kills, the countdown and its
// label, the success report 2 s after the target kill, the time-out report, the
// player's death, and a mission that ends once.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/PrefabStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kit/npc/NPCRegistry.h"
#include "tests/game/mission/MissionFixture.h"

namespace fw::test {
namespace {

// The tests run the tracker with a target and a time limit from Campaign, drive it with Kill,
// PlayerDies and simulated seconds, and read its labels and the recorded reports. Campaign comes
// before Tracker, because without a current level no countdown is started.
class TargetHandlerTest : public MissionFixture {};

TEST_F(TargetHandlerTest, FriendlyKillsAndHeadshotsCountApart) {
  struct Kill {
    bool good, headshot;
  };
  struct Case {
    std::vector<Kill> kills;
    int achieved, team, headshots;
    std::string progress, enemy;
  };
  // In the last row both enemy kills are headshots and so is one of the two friendly ones, giving
  // 2 achieved, 2 team and 3 headshots. Friendly kills leave the progress alone but do count as
  // headshots, and the "Enemy Kills" label shows the team counter.
  const Case cases[] = {
      {{{true, false}}, 0, 1, 0, "0/10", "Enemy Kills: 1"},
      {{{true, true}}, 0, 1, 1, "0/10", "Enemy Kills: 1"},
      {{{false, true}, {false, false}}, 2, 0, 1, "2/10", "Enemy Kills: 0"},
      {{{false, true}, {true, true}, {false, true}, {true, false}}, 2, 2, 3, "2/10", "Enemy Kills: 2"},
  };
  Campaign(10, 120);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress + " " + c.enemy);
    TargetHandler* t = Tracker();
    EXPECT_EQ(Text("Progress"), "0/10");
    EXPECT_EQ(Text("Kills"), "") << "written first at the first kill";
    // Emptied for each case, because the number of headshot lines is compared with this case's
    // headshots alone.
    log().Clear();
    // The qualification is needed because the local struct Kill hides the fixture's method of that
    // name.
    for (const Kill& k : c.kills) MissionFixture::Kill(k.good, k.headshot);
    EXPECT_EQ(t->targetAchived, c.achieved);
    EXPECT_EQ(t->myteamkills, c.team);
    EXPECT_EQ(t->headshots, c.headshots);
    EXPECT_EQ(Text("Progress"), c.progress);
    EXPECT_EQ(Text("Kills"), c.enemy);
    EXPECT_EQ(log().Count("headshots:"), c.headshots);
    if (c.headshots > 0) {
      EXPECT_TRUE(log().Contains("headshots:" + std::to_string(c.headshots)));
    }
  }
}

TEST_F(TargetHandlerTest, TenthKillClearsTheTimerAndReportsTwoSecondsLaterWithTheTimeLeftThen) {
  Campaign(10, 120);
  RecordReports();
  TargetHandler* t = Tracker();
  const float start = Time::time();
  Seconds(20);
  // Kills 0, 3 and 6 are headshots. The friendly headshot that follows makes four without moving
  // the progress past 9/10.
  for (int i = 0; i < 9; ++i) Kill(false, i % 3 == 0);
  Kill(true, true);
  Seconds(10);
  EXPECT_EQ(Text("Progress"), "9/10");
  EXPECT_NE(Text("Timer"), "");
  Kill();
  const float killedAt = Time::time();
  EXPECT_EQ(Text("Timer"), "") << "cleared at once";
  EXPECT_EQ(Text("Progress"), "10/10");
  // Still inside the two-second delay at 1.9 seconds. The next step passes it at 2.1.
  Seconds(1.9f);
  EXPECT_TRUE(reports.empty());
  Seconds(0.2f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kills, 10);
  EXPECT_EQ(reports[0].headshots, t->headshots);
  EXPECT_EQ(reports[0].headshots, 4);
  EXPECT_TRUE(reports[0].isWon);
  // The time left is the value at the target kill, about 120 - 30 = 90 seconds. The two seconds of
  // waiting are not taken off.
  EXPECT_NEAR(reports[0].timeRemaining, 120.0f - (killedAt - start), kFrame + 1e-3f);
  EXPECT_EQ(Text("Timer"), "") << "the countdown stays stopped";
}

TEST_F(TargetHandlerTest, CountdownWithoutKillsRunsOutAndReportsAFailure) {
  Campaign(10, 120);
  RecordReports();
  Tracker();
  std::vector<std::string> shown;
  RunUntil(
      [&] {
        // Keeps a label only when it differs from the last one, so the list holds the sequence of
        // texts and not one entry per frame.
        const std::string now = Text("Timer");
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        return !reports.empty();
      },
      130.0f, "the time-out report");
  shown.erase(std::remove(shown.begin(), shown.end(), std::string()), shown.end());  // before the first update
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.front() == "02:00" || shown.front() == "01:59") << shown.front();
  EXPECT_EQ(shown.back(), "00:00");
  auto seconds = [](const std::string& mmss) { return std::stoi(mmss.substr(0, 2)) * 60 + std::stoi(mmss.substr(3)); };
  // Neighbouring labels must be exactly one second apart, so a skipped or repeated second fails.
  // Starting at 1 leaves the first label without a predecessor to compare.
  for (size_t i = 1; i < shown.size(); ++i)
    EXPECT_EQ(seconds(shown[i]), seconds(shown[i - 1]) - 1) << shown[i - 1] << " then " << shown[i];
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kills, 0);
  EXPECT_EQ(reports[0].headshots, 0);
  EXPECT_EQ(reports[0].timeRemaining, 0.0f);
  EXPECT_FALSE(reports[0].isWon);
  EXPECT_NEAR(Time::time(), 120.0f, 2 * kFrame);
  // Runs on after the time-out to show that it is reported once.
  Seconds(30);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(Text("Timer"), "00:00") << "the time-out leaves the label";
}

TEST_F(TargetHandlerTest, TimerLabelShowsMinutesAndSeconds) {
  struct Case {
    std::int64_t limit;
    float run;
    const char* expected;
  };
  // Fractions are cut off: 126 - 0.3 = 125.7 seconds reads 02:05. Minutes do not roll over into
  // hours, so 3725 seconds reads 62:05.
  for (const Case& c : {Case{126, 0.3f, "02:05"}, Case{3726, 1.0f, "62:05"}, Case{60, 0.5f, "00:59"}}) {
    SCOPED_TRACE(c.expected);
    Campaign(10, c.limit);
    Tracker();
    Seconds(c.run);
    EXPECT_EQ(Text("Timer"), c.expected);
    // Removes this case's campaign, so the next one starts with its own limit.
    Object::DestroyImmediate(GameObject::Find("GameManager"));
  }
}

TEST_F(TargetHandlerTest, TargetOfZeroWinsAtTheFirstKillOfAnyNpc) {
  Campaign(0, 120);
  RecordReports();
  Tracker();
  Seconds(5);
  // A friendly kill leaves targetAchived at 0, which already meets a target of 0, so the win is
  // reported with no kills.
  Kill(true, false);
  EXPECT_EQ(Text("Timer"), "");
  Seconds(2.1f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].isWon);
  EXPECT_EQ(reports[0].kills, 0);
}

TEST_F(TargetHandlerTest, DeathStopsTheCountdownAndReportsNothing) {
  Campaign(10, 120);
  RecordReports();
  TargetHandler* t = Tracker();
  Seconds(10);
  Kill();
  PlayerDies();
  EXPECT_EQ(Text("Timer"), "");
  EXPECT_TRUE(t->ended());
  // Longer than the 110 seconds that were left, so a countdown still running would have reported a
  // failure by now.
  Seconds(150);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Text("Timer"), "");
  EXPECT_TRUE(t->_testTimer->isCancelled());
}

TEST_F(TargetHandlerTest, AnNpcsKillCountsLikeThePlayers) {
  // Two mission soldiers killed through the enemy damage: one by the player, one by
  // another NPC's shot.
  Campaign(10, 120);
  GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
  TargetHandler* t = Tracker();
  GameObject* tmpl = engine().Service<PrefabStore>().Get("prefabs/mission/EnemySoldier.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* shooter = GameObject::Create("Ally Shooter");
  GameObject* player = GameObject::Create("Player");
  player->set_tag("Player");
  struct Case {
    Transform* attacker;
    bool isPlayer;
  };
  int expected = 0;
  for (const Case& c : {Case{player->transform(), true}, Case{shooter->transform(), false}}) {
    SCOPED_TRACE(c.isPlayer ? "the player's kill" : "an NPC's kill");
    // The soldiers stand at z = 10 and z = 20, so the second does not appear on top of the first.
    GameObject* soldier = GameObject::Instantiate(tmpl, {0, 0, 10.0f * static_cast<float>(expected + 1)}, glm::quat(1, 0, 0, 0));
    auto* damage = soldier->GetComponent<CharacterDamage>();
    ASSERT_NE(damage, nullptr);
    Frames(1);
    // The damage is large enough to kill in one hit. The two cases differ in the attacker and the
    // isPlayer flag, and both must raise the same counter.
    damage->ApplyDamage(10000.0f, {0, 0, 1}, c.attacker->position(), c.attacker, c.isPlayer, false, false, nullptr, 0, false);
    ++expected;
    EXPECT_EQ(t->targetAchived, expected);
    EXPECT_EQ(Text("Progress"), std::to_string(expected) + "/10");
    Frames(1);
  }
  EXPECT_EQ(t->myteamkills, 0);
}

TEST_F(TargetHandlerTest, ARunningMissionFrameAllocatesNothing) {
  Campaign(10, 120);
  Tracker();
  Hub();
  ResultScreen();
  Seconds(2);
  // The kills label is first written at the first kill, so that is done here, before the measured
  // frames begin.
  Kill();
  Seconds(1);
  ExpectSteadyFramesAllocateNothing(180);  // three label changes of the countdown
}

// A mission ends once ----------------------------------------------------------------

TEST_F(TargetHandlerTest, KillsAfterTheTargetScheduleNoFurtherReport) {
  GameManager* gm = Campaign(3, 120);
  RecordReports();
  TargetHandler* t = Tracker();
  for (int i = 0; i < 3; ++i) Kill();
  Seconds(1);
  // These two kills fall inside the two-second delay. They raise the report's count from 3 to 5
  // but must not schedule a second report or advance the campaign again.
  Kill(false, true);
  Kill();
  Seconds(5);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kills, 5) << "the counters are read when the report fires";
  EXPECT_EQ(reports[0].headshots, 1);
  EXPECT_EQ(t->targetAchived, 5);
  EXPECT_TRUE(gm->episodes[0].levels[0].isCompleted);
  EXPECT_EQ(gm->currentLevel.Id, 1) << "the campaign advanced once";
  EXPECT_EQ(gm->episodes[0].currentLevel, 1);
}

TEST_F(TargetHandlerTest, DeathWhileTheSuccessIsPendingLeavesTheSuccess) {
  Campaign(2, 120);
  RecordReports();
  TargetHandler* t = Tracker();
  Kill();
  Kill();
  EXPECT_TRUE(t->successPending());
  Seconds(1);
  PlayerDies();
  // 2.1 seconds after the target kill, so the pending success has fired despite the death halfway
  // through.
  Seconds(1.1f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].isWon);
  EXPECT_FALSE(t->successPending());
}

TEST_F(TargetHandlerTest, NoTimeOutAfterAWin) {
  Campaign(1, 10);
  RecordReports();
  Tracker();
  Seconds(3);
  Kill();
  // Runs far past the 10-second limit. The win at 3 seconds must have stopped the countdown,
  // leaving one report with 7 seconds remaining.
  Seconds(30);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].isWon);
  EXPECT_NEAR(reports[0].timeRemaining, 7.0f, 2 * kFrame);
}

TEST_F(TargetHandlerTest, WithoutACurrentLevelThereIsNoCountdown) {
  RecordReports();
  // Campaign is left out on purpose, so the tracker finds no manager, logs an error and leaves its
  // timer null.
  TargetHandler* t = Tracker();
  EXPECT_TRUE(log().Contains(LogLevel::Error, "TargetHandler: no GameManager"));
  EXPECT_EQ(t->_testTimer, nullptr);
  Seconds(5);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace fw::test
