// The calendar component on a fake clock: notifications, stored state, data files,
// and its screen of day cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "packages/daily_rewards/CalendarClock.h"
#include "packages/daily_rewards/RewardCalendar.h"
#include "packages/daily_rewards/RewardCalendarScreen.h"
#include "packages/daily_rewards/RewardDayCell.h"

namespace fw {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kMidnight = 1699920000;  // 14 November 2023, 00:00 UTC
constexpr float kFrame = 0.1f;

// Gives a test an engine, settings held in memory and a clock that moves when the test changes
// now_. The calendar's three events are written to events_ in the order they arrive, so a test can
// compare both what was announced and in which order.
class RewardCalendarTest : public ::testing::Test {
 protected:
  RewardCalendarTest() {
    Log::SetTerminal(false);
    store_ = SettingsStore::Open(":memory:");
    Prefs::Install(store_.get());
    now_ = {kMidnight + 10 * kHour, 0};
    // The lambda reads now_ afresh on every call, so changing the member is enough to move the
    // time. It holds this, which is why the destructor has to reset the source.
    CalendarClock::SetSource([this] { return now_; });
    engine_ = std::make_unique<Engine>();
    // The address of events_ serves as the key under which the handler is later removed.
    RewardCalendar::OnPrizeClaimed.Add(&events_, [this](int day) { events_.push_back("prize " + std::to_string(day)); });
    RewardCalendar::OnRewardClaimed.Add(&events_, [this] { events_.push_back("claimed"); });
    RewardCalendar::OnRewardAvailable.Add(&events_, [this] { events_.push_back("available"); });
  }
  // The events and the clock source outlive a single test, so handlers that point into this
  // fixture must go. The engine is destroyed while settings and clock are still installed, in case
  // its objects use them on the way out. Prefs drops its raw pointer before store_ is freed, which
  // happens after this body.
  ~RewardCalendarTest() override {
    RewardCalendar::OnPrizeClaimed.Remove(&events_);
    RewardCalendar::OnRewardClaimed.Remove(&events_);
    RewardCalendar::OnRewardAvailable.Remove(&events_);
    engine_.reset();
    CalendarClock::ResetSource();
    Prefs::Install(nullptr);
    Log::SetTerminal(true);
  }

  // A calendar of seven days: coins, except a weapon on day 5.
  RewardCalendar* MakeCalendar(const char* name = "Calendar") {
    auto* calendar = GameObject::Create(name)->AddComponent<RewardCalendar>();
    // The position in the list gives the day: index 0 is day 1, so the weapon at index 4 is day 5.
    // The list is filled after AddComponent, so the calendar exists for a moment without days.
    calendar->rewards = {{"Coins", 100}, {"Coins", 200}, {"Coins", 300}, {"Coins", 400},
                         {"M4", 1},      {"Coins", 600}, {"Coins", 1000}};
    return calendar;
  }
  // Moves the fake clock and runs no frames. A direct call such as Claim sees the new time at
  // once, but an announcement needs engine steps as well.
  void Hours(std::int64_t hours) { now_.unixSeconds += hours * kHour; }

  CalendarClock::Moment now_;
  std::vector<std::string> events_;
  LogCapture log_;

 private:
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(RewardCalendarTest, FirstRunAnnouncesTheRewardAndAClaimIsStoredThenAnnounced) {
  RewardCalendar* calendar = MakeCalendar();
  EXPECT_EQ(RewardCalendar::Instance.Get(), calendar);
  EXPECT_TRUE(events_.empty()) << "nothing before the first run";
  // The first step makes the announcement, which gives listeners added after the calendar was
  // created a chance to hear it.
  Engine::Current().Step(kFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"available"}));

  events_.clear();
  std::string storedDayDuringPrize;
  // Reads the settings from inside the event, the one place where the order of storing and
  // announcing can be seen. If the claim were announced first, this would read the default 0.
  RewardCalendar::OnPrizeClaimed.Add(&storedDayDuringPrize, [&](int) {
    storedDayDuringPrize = std::to_string(Prefs::GetInt("RewardCalendar.LastRewardDay", 0));
  });
  EXPECT_EQ(calendar->Claim(), 1);
  // The handler refers to a local string, so it must be removed before the test returns; the event
  // itself lives on.
  RewardCalendar::OnPrizeClaimed.Remove(&storedDayDuringPrize);
  EXPECT_EQ(events_, (std::vector<std::string>{"prize 1", "claimed"}));
  EXPECT_EQ(storedDayDuringPrize, "1") << "the claim is stored before it is announced";
  // The time is kept as decimal text, while the two day numbers are kept as integers.
  EXPECT_EQ(Prefs::GetString("RewardCalendar.LastClaimTime", ""), std::to_string(now_.unixSeconds));
  EXPECT_EQ(Prefs::GetInt("RewardCalendar.LastClaimLocalDay", 0), CalendarClock::LocalDay(now_));

  events_.clear();
  // From 10:00 to 15:00 on the same date. Claim then returns 0, which is never a valid day number,
  // and sends no event.
  Hours(5);
  EXPECT_EQ(calendar->Claim(), 0) << "once per day";
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(calendar->Status().nextDay, 2);
}

TEST_F(RewardCalendarTest, TheNewDayIsAnnouncedOnceWhenTheClockPassesMidnight) {
  RewardCalendar* calendar = MakeCalendar();
  calendar->checkInterval = 1.0f;
  Engine::Current().Step(kFrame);
  ASSERT_EQ(calendar->Claim(), 1);
  events_.clear();
  // The fake clock stands still while the engine runs 1.5 seconds of frames. That is longer than
  // the check interval of one second, so a check does happen and finds the date unchanged.
  now_.unixSeconds = kMidnight + 24 * kHour - 2;  // 23:59:58
  Engine::Current().RunFor(1.5f, kFrame);
  EXPECT_TRUE(events_.empty());
  now_.unixSeconds += 3;  // 00:00:01 the next day
  // Five seconds leave room for several checks after midnight. A single event in the list shows
  // that later checks do not repeat the announcement.
  Engine::Current().RunFor(5.0f, kFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"available"}));
  EXPECT_EQ(calendar->Claim(), 2);
}

TEST_F(RewardCalendarTest, AWeekOfClaimsWithABreakStartsAgainAtDayOne) {
  RewardCalendar* calendar = MakeCalendar();
  std::vector<int> days;
  // The clock moves on after each claim, the third included, so the loop ends 24 hours past the
  // claim of day 3. The 48 hours below bring that to 72, beyond the limit for keeping the streak.
  for (int i = 0; i < 3; ++i, Hours(24)) days.push_back(calendar->Claim());
  Hours(48);  // 72 hours after the last claim
  days.push_back(calendar->Claim());
  EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 1}));
  const CalendarReward* weapon = calendar->GetReward(5);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->unit, "M4");
  EXPECT_EQ(weapon->reward, 1);
  // Days count from 1, so 0 and 8 lie just outside a calendar of seven and give null.
  EXPECT_EQ(calendar->GetReward(0), nullptr);
  EXPECT_EQ(calendar->GetReward(8), nullptr);
}

TEST_F(RewardCalendarTest, StateIsReadBackByALaterCalendar) {
  MakeCalendar("First")->Claim();
  // Removes the first calendar at once, so that Instance is empty before the second one is made.
  // The second can then know about the claim through the stored settings alone.
  Object::DestroyImmediate(RewardCalendar::Instance->gameObject());
  EXPECT_FALSE(RewardCalendar::Instance);
  RewardCalendar* second = MakeCalendar("Second");
  EXPECT_EQ(RewardCalendar::Instance.Get(), second);
  EXPECT_FALSE(second->IsRewardAvailable());
  Hours(24);
  EXPECT_EQ(second->Claim(), 2);
}

TEST_F(RewardCalendarTest, UnreadableStateIsReportedOnceAndLeftUntilTheNextClaim) {
  struct Bad {
    const char* time;
    int day;
    const char* says;
  };
  // The second time is a valid number, 08:20 on the current day. With a day number in range it
  // would block the claim, so the reward being available shows that day 12 makes the calendar
  // disregard the whole record.
  for (const Bad& bad : {Bad{"yesterday", 2, "is not a whole number"}, Bad{"1699950000", 12, "not between 1 and 7"}}) {
    SCOPED_TRACE(bad.time);
    Prefs::SetString("RewardCalendar.LastClaimTime", bad.time);
    Prefs::SetInt("RewardCalendar.LastRewardDay", bad.day);
    // Drops messages from the previous round, so the count below belongs to this one.
    log_.Clear();
    RewardCalendar* calendar = MakeCalendar();
    EXPECT_TRUE(calendar->IsRewardAvailable());
    EXPECT_EQ(calendar->Status().nextDay, 1);
    // Asks once more on purpose: the state has now been read several times, and the message must
    // still be logged once.
    calendar->Status();
    EXPECT_EQ(log_.Count(bad.says), 1);
    EXPECT_EQ(Prefs::GetString("RewardCalendar.LastClaimTime", ""), bad.time) << "left as it is";
    EXPECT_EQ(calendar->Claim(), 1);
    EXPECT_EQ(Prefs::GetInt("RewardCalendar.LastRewardDay", 0), 1);
    // Ends this calendar before the next round plants other values and creates its own.
    Object::DestroyImmediate(calendar->gameObject());
  }
}

TEST_F(RewardCalendarTest, KeysOfTheirOwnKeepTwoCalendarsApart) {
  RewardCalendar* a = MakeCalendar("A");
  RewardCalendar* b = MakeCalendar("B");
  // Set before b is first asked for its state, so b looks under "Other." and finds nothing, while
  // the claim by a is stored under the default prefix.
  b->keyPrefix = "Other.";
  EXPECT_EQ(a->Claim(), 1);
  EXPECT_TRUE(b->IsRewardAvailable());
  EXPECT_FALSE(Prefs::HasKey("Other.LastRewardDay"));
}

TEST_F(RewardCalendarTest, ACalendarWithoutDaysClaimsNothing) {
  auto* calendar = GameObject::Create("Empty")->AddComponent<RewardCalendar>();
  // The step that would announce a reward in a filled calendar stays silent here, and the claim
  // below leaves no stored day behind.
  Engine::Current().Step(kFrame);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(calendar->Claim(), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "has no days"));
  EXPECT_FALSE(Prefs::HasKey("RewardCalendar.LastRewardDay"));
}

// Adds a temporary asset folder to the calendar fixture, for rewards that come from a file. The
// process id in the folder name keeps test programs running at the same time apart.
class RewardDataFileTest : public RewardCalendarTest {
 protected:
  RewardDataFileTest() {
    previousRoot_ = Assets::Root();
    dir_ = std::filesystem::temp_directory_path() / ("fw-calendar-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "data");
    Assets::SetRoot(dir_.string());
  }
  ~RewardDataFileTest() override {
    // The asset root is shared by the process, so it goes back to its old value before the folder
    // is deleted.
    Assets::SetRoot(previousRoot_);
    std::filesystem::remove_all(dir_);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a test loads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "data" / name) << text; }
  void LoadFields(RewardCalendar* calendar, Json fields) {
    // Gives the fields a place in a scene file. An error inside a data file must name that file
    // and a path from its own root, not "scene.json" and "/fields".
    Archive a(Archive::Mode::Load, fields, nullptr, "scene.json", "/fields");
    calendar->Visit(a);
  }
  std::filesystem::path dir_;
  std::string previousRoot_;
};

TEST_F(RewardDataFileTest, RewardsComeInlineOrFromADataFile) {
  Write("week.json", R"([{"unit": "Coins", "reward": 50}, {"unit": "AK47", "reward": 1}])");
  auto* calendar = GameObject::Create("C")->AddComponent<RewardCalendar>();
  LoadFields(calendar, Json{{"rewards", "data/week.json"}});
  ASSERT_EQ(calendar->DayCount(), 2);
  EXPECT_EQ(calendar->GetReward(2)->unit, "AK47");
  // A string under "rewards" is a path below the asset root, an array is the list itself. Loading
  // again replaces the list: one day remains, not three.
  LoadFields(calendar, Json::parse(R"({"rewards": [{"unit": "Gems", "reward": 3}], "keyPrefix": "G."})"));
  ASSERT_EQ(calendar->DayCount(), 1);
  EXPECT_EQ(calendar->keyPrefix, "G.");
}

TEST_F(RewardDataFileTest, ABrokenDataFileNamesTheFileAndThePlace) {
  Write("typo.json", R"([{"unit": "Coins", "reward": 50}, {"unit": "Coins", "rewrd": 5}])");
  Write("text.json", R"([{"unit": "Coins", "reward": "fifty"}])");
  auto* calendar = GameObject::Create("C")->AddComponent<RewardCalendar>();
  struct Bad {
    const char* path;
    const char* jsonPath;
  };
  // Paths count from 0, so the misspelt key in the second entry is at /1/rewrd. A file that cannot
  // be found has no place inside it, hence the empty path.
  for (const Bad& bad : {Bad{"data/typo.json", "/1/rewrd"}, Bad{"data/text.json", "/0/reward"},
                         Bad{"data/missing.json", ""}}) {
    SCOPED_TRACE(bad.path);
    try {
      LoadFields(calendar, Json{{"rewards", bad.path}});
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), bad.path);
      EXPECT_EQ(e.jsonPath(), bad.jsonPath);
    }
  }
}

// The screen: seven cells under a canvas, a claim button and a status line.
class RewardCalendarScreenTest : public RewardCalendarTest {
 protected:
  RewardCalendarScreenTest() {
    calendar = MakeCalendar();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* root = GameObject::Create("Screen", canvas->transform());
    // The screen stays inactive while its cells, button and texts are attached. Each test
    // activates it when everything is in place, so its first refresh finds them all.
    root->SetActive(false);
    screen = root->AddComponent<RewardCalendarScreen>();
    for (int i = 0; i < 7; ++i) {
      GameObject* g = Element("Day" + std::to_string(i + 1), root, {100.0f + 150 * i, 200}, {140, 200});
      auto* cell = g->AddComponent<RewardDayCell>();
      cell->dayText = Element("Day", g, {0, 0}, {140, 30})->AddComponent<ui::Text>();
      cell->amountText = Element("Amount", g, {0, 40}, {140, 30})->AddComponent<ui::Text>();
      cell->unitText = Element("Unit", g, {0, 80}, {140, 30})->AddComponent<ui::Text>();
      cell->icon = Element("Icon", g, {0, 120}, {60, 60})->AddComponent<ui::Image>();
      cell->claimableMarker = Element("Glow", g, {0, 0}, {140, 200});
      cell->claimedMarker = Element("Tick", g, {0, 0}, {40, 40});
      // "Coins" alone has an icon here, so the weapon on day 5 has to fall back to defaultSprite.
      cell->unitIcons = {{"Coins", "textures/coin"}};
      cell->defaultSprite = "textures/gift";
      screen->cells.emplace_back(cell);
    }
    GameObject* button = Element("Claim", root, {500, 500}, {200, 80});
    button->AddComponent<ui::Image>();
    screen->claimButton = button->AddComponent<ui::Button>();
    screen->claimButtonText = Element("Label", button, {0, 0}, {200, 80})->AddComponent<ui::Text>();
    screen->statusText = Element("Status", root, {500, 600}, {400, 40})->AddComponent<ui::Text>();
  }
  static GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->AddComponent<ui::RectTransform>()->Place({0, 0}, position, size);
    return g;
  }
  RewardDayCell& Cell(int day) { return *screen->cells[static_cast<size_t>(day - 1)]; }
  std::string Marks() {  // per day: C claimed, * claimable, . upcoming
    std::string s;
    // The tick is looked at first, so a cell with both markers on would read as claimed.
    for (int d = 1; d <= 7; ++d)
      s += Cell(d).claimedMarker->activeSelf() ? 'C' : Cell(d).claimableMarker->activeSelf() ? '*' : '.';
    return s;
  }
  RewardCalendar* calendar;
  RewardCalendarScreen* screen;
};

TEST_F(RewardCalendarScreenTest, ShowsTheWeekMarksTodayAndTicksWhatWasClaimed) {
  screen->gameObject()->SetActive(true);
  EXPECT_EQ(Cell(1).dayText->text(), "DAY 1");
  EXPECT_EQ(Cell(7).amountText->text(), "1000");
  EXPECT_EQ(Cell(5).unitText->text(), "M4");
  EXPECT_EQ(Cell(2).icon->sprite, "textures/coin");
  EXPECT_EQ(Cell(5).icon->sprite, "textures/gift");
  EXPECT_EQ(Marks(), "*......");
  EXPECT_TRUE(screen->claimButton->interactable);
  EXPECT_EQ(screen->claimButtonText->text(), "CLAIM");
  EXPECT_EQ(screen->statusText->text(), "Day 1 reward is ready");

  // The list was not cleared, so it still begins with the "available" sent before the claim.
  ASSERT_TRUE(ui::UiService::Click(screen->claimButton->gameObject()));
  EXPECT_EQ(events_, (std::vector<std::string>{"available", "prize 1", "claimed"}));
  EXPECT_EQ(Marks(), "C......");
  EXPECT_FALSE(screen->claimButton->interactable);
  EXPECT_EQ(screen->claimButtonText->text(), "CLAIMED");
  EXPECT_EQ(screen->statusText->text(), "Come back tomorrow for day 2");
  // Click still reports true for a button that is not interactable, so the unchanged event count
  // is what shows that nothing was claimed.
  ASSERT_TRUE(ui::UiService::Click(screen->claimButton->gameObject()));
  EXPECT_EQ(events_.size(), 3u) << "a second press the same day claims nothing";

  Hours(24);
  // Moving the clock runs no component. These frames give the calendar time to notice the new day
  // and the screen time to redraw.
  Engine::Current().RunFor(2.0f, kFrame);
  EXPECT_EQ(Marks(), "C*.....") << "the open screen follows the clock";
}

TEST_F(RewardCalendarScreenTest, HiddenScreensStopListening) {
  screen->gameObject()->SetActive(true);
  screen->gameObject()->SetActive(false);
  // Claims on the calendar directly, so the event fires while the screen is hidden. The old marks
  // prove it did not react.
  calendar->Claim();
  EXPECT_EQ(Marks(), "*......") << "not refreshed while hidden";
  screen->gameObject()->SetActive(true);
  EXPECT_EQ(Marks(), "C......") << "refreshed when shown";
  // After show, hide and show again, a listener left behind by hiding would make this 2, and one
  // press would call the handler twice.
  EXPECT_EQ(screen->claimButton->onClick.GetListenerCount(), 1);
}

}  // namespace
}  // namespace fw
