// Health kits and their injection, grenade counts, bullet time (the timed routine and
// the easing back), the auto-fire and target-assist buttons, and the pause: by the
// "Pause" control's reading and by the application leaving the foreground.
#include "engine/core/Time.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/system/AppEvents.h"
#include "game/core/SettingsKeys.h"
#include "game/core/MissionEvents.h"
#include "game/ui/PausePopupWidget.h"
#include "tests/game/player/PlayerFixture.h"

namespace fw::test {
namespace {

// Runs the game's own player through its kits, bullet time, aim options and pause. Settings are
// stored before Build, which copies the player and runs one frame, so the values checked
// afterwards are those it took up on creation. The tests then call the player's methods or set the
// input record for a frame, and compare its fields, the stored keys and the HUD, which have to
// agree. The pause tests make their popup before the player and also read the global time scale,
// which game time follows.
class PlayerKitsTest : public PlayerFixture {};

// A missing key reads as 3, so a new player starts with three of each kit, while a stored 0 stays
// 0. A stored -2 gives 0 in the field and "0" on the label.
TEST_F(PlayerKitsTest, StoredKitCountsAreReadWithNegativesAsNone) {
  struct Case {
    int stored;  // INT_MIN: no key
    int read;
  };
  const Case cases[] = {{INT_MIN, 3}, {-2, 0}, {0, 0}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored == INT_MIN) {
      Prefs::DeleteKey(SettingsKeys::HealthKit.key);
      Prefs::DeleteKey(SettingsKeys::GrenadesKit.key);
    } else {
      SettingsKeys::HealthKit.Set(c.stored);
      SettingsKeys::GrenadesKit.Set(c.stored);
    }
    Build();
    EXPECT_EQ(player->healthKit, c.read);
    EXPECT_EQ(player->grenadesKit, c.read);
    EXPECT_EQ(healthKits->text(), std::to_string(c.read));
    EXPECT_EQ(grenades->text(), std::to_string(c.read));
    // Build adds a new player on each pass, so the old one is removed at once. The floor and HUD
    // objects of earlier passes stay in the scene, but the fixture's pointers now refer to the
    // newest ones.
    Object::DestroyImmediate(hero);
  }
}

// The kit is spent at once in the field, the stored key and the label, while the health comes
// later: still 30 after 1.9 s, full by 2.1 s.
TEST_F(PlayerKitsTest, OneHealthKitGivesFullHealthTwoSecondsLaterOnce) {
  SettingsKeys::HealthKit.Set(1);
  Build();
  player->hitPoints = 30;
  player->HealPlayer();
  EXPECT_EQ(player->healthKit, 0);
  EXPECT_EQ(SettingsKeys::HealthKit.Get(), 0);
  EXPECT_EQ(healthKits->text(), "0");
  Seconds(1.9f);
  EXPECT_FLOAT_EQ(player->hitPoints, 30);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(player->hitPoints, player->maximumHitPoints);
  // Health is lowered again so that a second healing would show; the 2.5 s wait outlasts the
  // two-second delay.
  player->hitPoints = 30;
  player->HealPlayer();  // none left
  Seconds(2.5f);
  EXPECT_FLOAT_EQ(player->hitPoints, 30);
  EXPECT_EQ(SettingsKeys::HealthKit.Get(), 0);
}

// The injection begun at 0 s is due at 2 s, the death comes at 0.5 s and the check at 2.5 s, so
// the healing's moment has passed with the player dead.
TEST_F(PlayerKitsTest, AnInjectionStartedBeforeDeathDoesNotRevive) {
  Build();
  player->HealPlayer();
  Seconds(0.5f);
  player->ApplyDamage(500, nullptr, false);
  Seconds(2.0f);
  EXPECT_LT(player->hitPoints, 1.0f);
}

// With no key the count starts at 3, so one pickup makes 4, and the grenade weapon's ammo has to
// match the count.
TEST_F(PlayerKitsTest, AGrenadePickupStoresOneMoreAndArmsTheGrenadeWeapon) {
  Prefs::DeleteKey(SettingsKeys::GrenadesKit.key);
  Build();
  player->PickupGrenade();
  EXPECT_EQ(SettingsKeys::GrenadesKit.Get(), 4);
  EXPECT_EQ(player->grenadesKit, 4);
  EXPECT_EQ(grenades->text(), "4");
  ASSERT_NE(inventory->At(inventory->grenadeNumber), nullptr);
  EXPECT_EQ(inventory->At(inventory->grenadeNumber)->ammo, 4);
  player->FireGrenade();
  EXPECT_EQ(SettingsKeys::GrenadesKit.Get(), 3);
  // Only the field is emptied; the key keeps its 3. A throw that went through would change the
  // key, so the unchanged 3 shows that the field's count decides.
  player->grenadesKit = 0;
  player->FireGrenade();  // none left: nothing
  EXPECT_EQ(SettingsKeys::GrenadesKit.Get(), 3);
}

TEST_F(PlayerKitsTest, ABulletTimeRoutineEndsTwoToTwoPointOneSecondsLater) {
  Build();
  player->ActivateBulletTime(2.0f);
  ASSERT_TRUE(player->bulletTimeActive);
  // Game time slows with the time scale, so the 2 to 2.1 s are game seconds and the wait is longer
  // in real time.
  const float start = Time::time();
  ASSERT_TRUE(RunUntil([&] { return !player->bulletTimeActive; }, 10.0f, "bullet time to end"));
  const float lasted = Time::time() - start;
  EXPECT_GE(lasted, 2.0f);
  EXPECT_LE(lasted, 2.1f + kFrame);
  // The flag drops before the time scale is back at 1, because the easing back takes further
  // frames.
  EXPECT_LT(Time::timeScale(), 1.0f) << "it slowed the game meanwhile";
}

TEST_F(PlayerKitsTest, ABulletTimeRoutineStartedWhileOnChangesNothing) {
  Build();
  reader->bulletTimePress = true;  // the player's toggle
  Frames(1);
  reader->bulletTimePress = false;
  ASSERT_TRUE(player->bulletTimeActive);
  EXPECT_FLOAT_EQ(movement->speedMult, 2.0f);
  // A routine of 0.3 s would be over well within the following second. Bullet time still being on
  // shows that it neither took over nor ended the toggled one, and the single sound that it did
  // not enter again.
  player->ActivateBulletTime(0.3f);
  Seconds(1.0f);
  EXPECT_TRUE(player->bulletTimeActive);
  EXPECT_EQ(Played("enterBulletTimeFx"), 1);
}

// Each frame adds three times the scaled frame time, so the steps grow with the scale: at 0.35 and
// a frame of 0.02 s the step is 3 * 0.02 * 0.35 = 0.021, giving 0.371.
TEST_F(PlayerKitsTest, TimeEasesBackAtThreeTimesTheFrameTimeAndSnapsWithinFiveHundredths) {
  Build();
  Time::set_timeScale(0.35f);
  float before = Time::timeScale();
  int frames = 0;
  // The cap ends the loop if the scale never gets to 1; the exact comparison after the loop then
  // fails.
  while (Time::timeScale() < 1.0f && frames < 600) {
    Frames(1);
    ++frames;
    const float now = Time::timeScale();
    // The frame ran under the scale it began with, hence `before` and not `now`; the engine's
    // largest frame time bounds it as well.
    const float scaledFrame = std::min(kFrame, Time::maximumDeltaTime()) * before;
    if (now < 1.0f) {
      EXPECT_NEAR(now - before, 3.0f * scaledFrame, 1e-4f) << "frame " << frames;
    } else {
      // The step that reaches 1 cannot be measured against the rate, so the check is that the
      // eased value would have come to at least 0.95 before the snap.
      EXPECT_GE(before + 3.0f * scaledFrame, 0.95f - 1e-4f) << "snapped from " << before;
    }
    before = now;
  }
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << "the physics step follows the time scale";
}

// Pressing one option while the other is on turns the other off without turning itself on; it
// takes a second press for that. The toggles are called directly, so a button that is not
// interactable does not stop the press.
TEST_F(PlayerKitsTest, AutoFireAndTargetAssistExcludeEachOther) {
  struct State {
    bool autoFire, assist;
  };
  struct Case {
    const char* what;
    State start;
    bool pressAutoFire;  // else the target-assist button
    State after;
  };
  const Case cases[] = {
      {"assist on, auto-fire pressed: both off", {false, true}, true, {false, false}},
      {"both off, auto-fire pressed", {false, false}, true, {true, false}},
      {"auto-fire on, assist pressed: both off", {true, false}, false, {false, false}},
      {"both off, assist pressed", {false, false}, false, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsKeys::AutoFire.Set(c.start.autoFire ? 1 : 0);
    SettingsKeys::TargetAssist.Set(c.start.assist ? 1 : 0);
    Build();
    EXPECT_EQ(player->turnAutoFire, c.start.autoFire);
    EXPECT_EQ(player->turnTargetAssist, c.start.assist);
    // The locks are crossed from the first frame: an option stored as on makes the other option's
    // button unusable.
    EXPECT_EQ(autoFireBtn->interactable, !c.start.assist);
    EXPECT_EQ(targetAssistBtn->interactable, !c.start.autoFire);
    if (c.pressAutoFire)
      player->AutoFireToggle();
    else
      player->TargetAssistToggle();
    EXPECT_EQ(player->turnAutoFire, c.after.autoFire);
    EXPECT_EQ(player->turnTargetAssist, c.after.assist);
    EXPECT_EQ(player->IsAutoFireOn(), c.after.autoFire);
    EXPECT_EQ(SettingsKeys::AutoFire.Get(), c.after.autoFire ? 1 : 0);
    EXPECT_EQ(SettingsKeys::TargetAssist.Get(), c.after.assist ? 1 : 0);
    EXPECT_EQ(autoFireBtn->GetComponent<ui::Image>()->color, c.after.autoFire ? FPSPlayer::kGreen : FPSPlayer::kRed);
    EXPECT_EQ(targetAssistBtn->GetComponent<ui::Image>()->color,
              c.after.assist ? FPSPlayer::kGreen : FPSPlayer::kRed);
    EXPECT_EQ(autoFireTick->gameObject()->activeSelf(), c.after.autoFire);
    EXPECT_EQ(targetAssistTick->gameObject()->activeSelf(), c.after.assist);
    // The button that is on locks the other; turning both off frees the other one.
    ui::Button* other = c.pressAutoFire ? targetAssistBtn : autoFireBtn;
    EXPECT_EQ(other->interactable, !(c.after.autoFire || c.after.assist));
    if (!c.after.autoFire && !c.after.assist) {
      // A second press of the same button turns its own option on.
      if (c.pressAutoFire)
        player->AutoFireToggle();
      else
        player->TargetAssistToggle();
      EXPECT_EQ(player->turnAutoFire, c.pressAutoFire);
      EXPECT_EQ(player->turnTargetAssist, !c.pressAutoFire);
    }
    Object::DestroyImmediate(hero);
  }
}

class PlayerPauseTest : public PlayerFixture {
 protected:
  // The widget sits on a parent that stays active and only its child is hidden, so `activeSelf` of
  // the child tells whether the popup shows.
  void MakePopup() {
    GameObject* g = GameObject::Create("Pause Popup");
    popupRoot = GameObject::Create("Pause Root", g->transform());
    popupRoot->SetActive(false);
    popup = g->AddComponent<PausePopupWidget>();
    popup->pausePopupWidget = popupRoot;
  }
  PausePopupWidget* popup = nullptr;
  GameObject* popupRoot = nullptr;
  // After the mission's end (the result screen holds time at 0) the pause control, the
  // resume and leaving the foreground all leave time standing still.
  void ExpectTimeStaysFrozen() {
    Time::set_timeScale(0.0f);  // the result screen freezes the game
    // Two presses, because the first could pause and the second resume, which would set time
    // running again. The frame with the control released makes the second a new press.
    for (int press = 0; press < 2; ++press) {
      reader->pausePress = true;
      Frames(1);
      reader->pausePress = false;
      Frames(1);
      EXPECT_EQ(Time::timeScale(), 0.0f) << "press " << press;
    }
    EXPECT_FALSE(popupRoot->activeSelf());
    PlatformEvent leave;
    leave.type = PlatformEventType::FocusLost;
    AppEvents::Dispatch(leave);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(popupRoot->activeSelf());
  }
};

// One frame with the control down is enough to pause. The resume takes effect inside the click
// call, so time, flag and popup are checked without running another frame.
TEST_F(PlayerPauseTest, ThePauseControlPausesAndTheResumeButtonResumes) {
  MakePopup();
  Build();
  reader->pausePress = true;
  Frames(1);
  reader->pausePress = false;
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(player->paused);
  EXPECT_TRUE(popupRoot->activeSelf());
  popup->ReportProblemButtonClicked();  // resume
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(player->paused);
  EXPECT_FALSE(popupRoot->activeSelf());
}

TEST_F(PlayerPauseTest, LeavingTheForegroundPausesARunningMissionAsThePauseControlDoes) {
  struct Case {
    const char* what;
    PlatformEventType event;
  };
  const Case cases[] = {{"focus lost", PlatformEventType::FocusLost},
                        {"sent to the background", PlatformEventType::AppWillEnterBackground}};
  MakePopup();
  Build();
  // Both events share one player and popup; the resume that closes each pass puts the time scale
  // back to 1 for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(2);
    PlatformEvent leave;
    leave.type = c.event;
    // The event is handled during the dispatch, so the pause has to be in place before any further
    // frame runs.
    AppEvents::Dispatch(leave);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(player->paused);
    EXPECT_TRUE(popupRoot->activeSelf());
    const float frozen = Time::time();
    PlatformEvent back;
    back.type = PlatformEventType::FocusGained;
    AppEvents::Dispatch(back);
    // Ten frames pass with the time scale at 0, so game time must be exactly the same as before.
    Frames(10);
    EXPECT_EQ(Time::time(), frozen) << "coming back leaves the mission paused until the player resumes";
    EXPECT_TRUE(popupRoot->activeSelf());
    popup->ReportProblemButtonClicked();
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

// If the player did count as paused here, the popup would appear and its resume would set the
// scale to 1 behind the result screen.
TEST_F(PlayerPauseTest, LeavingTheForegroundWhileTimeStandsStillChangesNothing) {
  MakePopup();
  Build();
  Time::set_timeScale(0.0f);  // the result screen froze the game
  PlatformEvent leave;
  leave.type = PlatformEventType::FocusLost;
  AppEvents::Dispatch(leave);
  EXPECT_FALSE(player->paused);
  EXPECT_FALSE(popupRoot->activeSelf());
}

// The win is announced through the event alone; the helper then sets the time scale to 0 by hand
// in place of a result screen.
TEST_F(PlayerPauseTest, AfterTheMissionsEndReportThePauseControlLeavesTheResultScreenFrozen) {
  MakePopup();
  Build();
  Frames(2);
  MissionEvents::OnPlayerWon.Invoke(3, 1, 20.0f, true);
  ExpectTimeStaysFrozen();
}

TEST_F(PlayerPauseTest, AfterTheDeathIsAnnouncedThePauseControlLeavesTheResultScreenFrozen) {
  MakePopup();
  Build();
  Frames(2);
  player->ApplyDamage(500.0f, nullptr, false);
  // The wait gives the death time to be announced and has to come before the helper, which stops
  // game time.
  Seconds(1.1f);
  ExpectTimeStaysFrozen();
}

}  // namespace
}  // namespace fw::test
