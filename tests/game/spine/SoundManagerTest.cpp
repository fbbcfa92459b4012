// LumoSoundManager: the manager the splash scene places, its switches, which clip each
// sound type selects, what is heard (the headless audio device's record), empty
// slots, and the music across scene loads.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/core/LumoSoundManager.h"
#include "game/core/SoundType.h"
#include "tests/support/GameFixture.h"

namespace {

using Kind = fw::AudioEvent::Kind;

// LinesWith compares whole lines for equality, so this text must match what the manager logs
// character for character, prefix included. The tests meet it in two cases: a music call whose
// slot is empty, and a manager that has no music source at all.
constexpr const char* kMusicLine =
    "LumoLogsManager: LumoSoundManager: Music File not found or name mismatch, Add in Array of SoundManager";
// The counterpart for the effects source. It is expected both when the chosen slot is empty and
// when a type selects nothing and the source has had no clip so far.
constexpr const char* kSfxLine =
    "LumoLogsManager: LumoSoundManager: SFX not found or name mismatch, Add in Array of SoundManager";

// The sixteen slots in SoundType order, with the sound each holds in the prefab.
struct Slot {
  SoundType type;
  // A pointer to member, so one table can read the same slot from whichever manager a test holds,
  // as in `sound.*slot.field`.
  fw::AudioClipPtr LumoSoundManager::*field;
  const char* clip;
};
// Row order matters: ExpectSelection indexes this table with the numeric value of a type, so row i
// has to describe the type whose value is i. A new type needs its row at the matching place, and
// the out-of-range value 16 used there has to move with the end of the table.
const Slot kSlots[] = {
    {SoundType::ButtonClick, &LumoSoundManager::buttonClick, "ButtonClick"},
    {SoundType::MainMenu, &LumoSoundManager::mainMenu, "MainMenu"},
    {SoundType::Gameplay, &LumoSoundManager::gamePlay, "Gameplay"},
    {SoundType::PlayBtn, &LumoSoundManager::playBtn, "PlayBtn"},
    {SoundType::BackBtn, &LumoSoundManager::backBtn, "BackBtn"},
    {SoundType::SettingBtn, &LumoSoundManager::settingBtn, "SettingBtn"},
    {SoundType::StoreBtn, &LumoSoundManager::storeBtn, "StoreBtn"},
    {SoundType::LevelComplete, &LumoSoundManager::levelComplete, "LevelComplete"},
    {SoundType::Levelfailed, &LumoSoundManager::levelFailed, "Levelfailed"},
    {SoundType::LevelSelection, &LumoSoundManager::levelSelection, "LevelSelection"},
    {SoundType::EnemyDie, &LumoSoundManager::enemyDie, "EnemyDie"},
    {SoundType::HeadShot, &LumoSoundManager::headshot, "HeadShot"},
    {SoundType::CounterSound, &LumoSoundManager::counter, "CounterSound"},
    {SoundType::Pickup, &LumoSoundManager::pickup, "Pickup"},
    {SoundType::PlayerHurt, &LumoSoundManager::playerHurt, "PlayerHurt"},
    {SoundType::PlayerDie, &LumoSoundManager::playerDie, "PlayerDie"},
};

// Tests reach the manager through Splash(), call it directly, and then compare two records: the
// play and stop events of the null audio device, read with Sounds(), and the captured log, counted
// with LinesWith(). Both records start empty when Splash() returns, so a test can expect exact
// lists and totals.
class SoundManagerTest : public fw::test::GameFixture {
 protected:
  // The manager of the splash scene, with the record of what was heard cleared.
  LumoSoundManager& Splash() {
    LoadScene(0);
    // The first frame lets the scene's start-up run, which logs the device lines among others. It
    // has to come before the two clears below, or those lines would upset tests that count log
    // entries.
    Frames(1);
    // A thrown exception ends the test here. A fatal ASSERT is not possible because it needs a
    // function returning void, and this one returns a reference.
    if (!LumoSoundManager::instance) throw std::runtime_error("the splash scene holds no sound manager");
    Heard().ClearEvents();
    log().Clear();
    return *LumoSoundManager::instance;
  }
  static fw::NullAudioDevice& Heard() {
    fw::NullAudioDevice* device = fw::AudioService::Recorder();
    if (!device) throw std::runtime_error("headless runs record sound on the null device");
    return *device;
  }
  // "Play:ButtonClick", "Stop:ButtonClick", ... in order.
  static std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const fw::AudioEvent& e : Heard().Events()) {
      // The last branch takes whatever is neither Play nor Stop, so a new event kind would be
      // labelled OneShot too until it gets its own case.
      const char* kind = e.kind == Kind::Play ? "Play:" : e.kind == Kind::Stop ? "Stop:" : "OneShot:";
      out.push_back(kind + e.clip);
    }
    return out;
  }
  // Gives the empty string both for a missing source and for a source without a clip, so comparing
  // with "" does not tell the two apart.
  static std::string ClipOf(const fw::Ref<fw::AudioSource>& source) {
    return source && source->clip ? source->clip->Name() : "";
  }
  // Counts exact matches at whatever log level. Tests that care about the level check it
  // separately with Contains.
  int LinesWith(const std::string& text) {
    int n = 0;
    for (const fw::LogEntry& e : log().Entries())
      if (e.text == text) ++n;
    return n;
  }
};

using Events = std::vector<std::string>;

// The manager in the scenes --------------------------------------------------------------

TEST_F(SoundManagerTest, SplashPlacesAManagerWithEverySlotFilledAndTwoSources) {
  LumoSoundManager& sound = Splash();
  EXPECT_TRUE(sound.isFromAwake);
  for (const Slot& slot : kSlots) {
    const fw::AudioClipPtr& clip = sound.*slot.field;
    ASSERT_TRUE(clip) << slot.clip;
    EXPECT_EQ(clip->Name(), slot.clip);
    // Music here means the three looping themes. LevelComplete and Levelfailed do not count as
    // music for the synth, although PlayBGMusic accepts them as well.
    EXPECT_EQ(fw::SoundSynth::IsMusic(slot.clip),
              slot.type == SoundType::MainMenu || slot.type == SoundType::Gameplay ||
                  slot.type == SoundType::LevelSelection)
        << slot.clip;
  }
  const std::vector<fw::AudioSource*> sources = sound.gameObject()->GetComponents<fw::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  // The roles come from position: the first source on the object carries effects and the second
  // carries music. Swapping them in the prefab would make effects loop and music end after one
  // pass.
  EXPECT_EQ(sound._audioSourceSFX.Get(), sources[0]);
  EXPECT_EQ(sound._audioSourceMusic.Get(), sources[1]);
  EXPECT_FALSE(sound._audioSourceSFX->loop);
  EXPECT_TRUE(sound._audioSourceMusic->loop);
  EXPECT_TRUE(Sounds().empty()) << "nothing plays by itself";
}

TEST_F(SoundManagerTest, ManagerIsKeptAcrossLoadsAndACopyOfItDestroysItself) {
  LumoSoundManager& sound = Splash();
  // Living in the engine's kept scene is what lets the manager survive the two loads that follow,
  // with the same address.
  EXPECT_EQ(sound.gameObject()->scene(), engine().keptScene());
  LoadScene(1);
  LoadScene(2);
  ASSERT_EQ(LumoSoundManager::instance.Get(), &sound);

  fw::GameObject* copy = fw::GameObject::Instantiate(sound.gameObject());
  // The reference turns empty once the object is destroyed, so it can be tested after the frame,
  // when the raw pointer may no longer be used.
  fw::Ref<fw::GameObject> copyRef(copy);
  // The copy is still alive at this point and goes away by the end of the next frame. Its copied
  // flag tells it apart from a fresh manager, which starts without the flag and takes over the
  // instance instead.
  EXPECT_TRUE(copy->GetComponent<LumoSoundManager>()->isFromAwake) << "the flag travels with the copy";
  Frames(1);
  EXPECT_FALSE(copyRef) << "a copy of an initialised manager destroys its object";
  EXPECT_EQ(LumoSoundManager::instance.Get(), &sound);
}

TEST_F(SoundManagerTest, ANewManagerReplacesTheInstance) {
  LumoSoundManager& first = Splash();
  fw::GameObject* other = fw::GameObject::Create("OtherSound");
  // The sources go on before the manager because it looks for them while it is being added. The
  // instance is already checked right after AddComponent, with no frame in between.
  other->AddComponent<fw::AudioSource>();
  other->AddComponent<fw::AudioSource>();
  auto* second = other->AddComponent<LumoSoundManager>();
  EXPECT_EQ(LumoSoundManager::instance.Get(), second);
  EXPECT_TRUE(second->isFromAwake);
  EXPECT_EQ(other->scene(), engine().keptScene());
  Frames(1);
  EXPECT_TRUE(fw::Ref<LumoSoundManager>(&first)) << "the earlier manager is not destroyed";
}

TEST_F(SoundManagerTest, SourcesAreTakenInTheirOrderOnTheObject) {
  fw::GameObject* object = fw::GameObject::Create("Sound");
  auto* a = object->AddComponent<fw::AudioSource>();
  auto* b = object->AddComponent<fw::AudioSource>();
  auto* sound = object->AddComponent<LumoSoundManager>();
  EXPECT_EQ(sound->_audioSourceSFX.Get(), a);
  EXPECT_EQ(sound->_audioSourceMusic.Get(), b);

  // With a single source there is no music source: music has no clip to play.
  fw::GameObject* lone = fw::GameObject::Create("LoneSound");
  lone->AddComponent<fw::AudioSource>();
  log().Clear();
  auto* single = lone->AddComponent<LumoSoundManager>();
  EXPECT_TRUE(log().Contains(fw::LogLevel::Warning, "LumoSoundManager: \"LoneSound\" has 1 audio source(s)"));
  // The slot is filled on purpose, so the message expected below can come only from the missing
  // source and not from an empty slot.
  single->mainMenu = fw::SoundSynth::Make("MainMenu");
  single->PlayBGMusic(SoundType::MainMenu);
  EXPECT_EQ(LinesWith(kMusicLine), 1);
}

// Switches ---------------------------------------------------------------------------------

TEST_F(SoundManagerTest, OnlyAStoredOneOrNothingCountsAsOn) {
  LumoSoundManager& sound = Splash();
  // nullopt stands for a key that was never written. The values 2 and -1 show that the switch is
  // not a plain non-zero test.
  const std::optional<int> stored[] = {std::nullopt, 1, 0, 2, -1};
  for (std::optional<int> value : stored) {
    SCOPED_TRACE(value ? std::to_string(*value) : "absent");
    // Each round starts without keys, otherwise the value of the previous round would still be
    // stored.
    fw::Prefs::DeleteAll();
    if (value) {
      sound.SetSoundValue(*value);
      sound.SetMusicValue(*value);
      // The default 99 is not among the stored values, so a setter that wrote nothing would show
      // up here.
      EXPECT_EQ(fw::Prefs::GetInt("isSoundON", 99), *value);
      EXPECT_EQ(fw::Prefs::GetInt("isMusicON", 99), *value);
    }
    // Worked through the list: absent gives on, 1 gives on, and 0, 2 and -1 give off.
    const bool on = !value || *value == 1;
    EXPECT_EQ(sound.IsSoundON(), on);
    EXPECT_EQ(sound.IsMusicON(), on);
  }
  // The two switches are separate keys.
  fw::Prefs::DeleteAll();
  sound.SetMusicValue(0);
  EXPECT_TRUE(sound.IsSoundON());
  EXPECT_FALSE(sound.IsMusicON());
  EXPECT_FALSE(fw::Prefs::HasKey("Music")) << "the settings screens' switch is not touched";
}

TEST_F(SoundManagerTest, MusicSwitchedOffSetsTheClipButPlaysNothing) {
  LumoSoundManager& sound = Splash();
  fw::Prefs::SetInt("isMusicON", 0);
  // The clip is put on the source before the switch is consulted, so a switched-off call still
  // changes which clip the source holds.
  sound.PlayBGMusic(SoundType::MainMenu);
  EXPECT_EQ(ClipOf(sound._audioSourceMusic), "MainMenu");
  EXPECT_FALSE(sound._audioSourceMusic->isPlaying());
  EXPECT_TRUE(Sounds().empty());

  // Removing the key turns music on again, since an absent key counts as on. The single Play
  // without a Stop before it confirms that the first call had started nothing.
  fw::Prefs::DeleteAll();
  sound.PlayBGMusic(SoundType::MainMenu);
  EXPECT_EQ(Sounds(), (Events{"Play:MainMenu"}));
  EXPECT_TRUE(sound._audioSourceMusic->isPlaying());
}

TEST_F(SoundManagerTest, SoundSwitchedOffSetsTheClipButPlaysNothing) {
  LumoSoundManager& sound = Splash();
  fw::Prefs::SetInt("isSoundON", 0);
  sound.PlayButtonSound(SoundType::BackBtn);
  EXPECT_EQ(ClipOf(sound._audioSourceSFX), "BackBtn");
  EXPECT_TRUE(Sounds().empty());
  // Here the switch comes back through a stored 1, where the music test relies on the absent key.
  fw::Prefs::SetInt("isSoundON", 1);
  sound.PlayButtonSound(SoundType::BackBtn);
  EXPECT_EQ(Sounds(), (Events{"Play:BackBtn"}));
}

// Which clip each type selects ------------------------------------------------------------------

// For every type and two values outside the enumeration: the source starts with
// another clip; `selecting` types must put their slot on it, all others leave it.
void ExpectSelection(LumoSoundManager& sound, bool music, const std::vector<SoundType>& selecting) {
  std::vector<SoundType> all;
  for (const Slot& slot : kSlots) all.push_back(slot.type);
  // PlayerDie is the last type with value 15, so 16 lies just past the end and -1 just before the
  // start. Neither may change the clip.
  all.push_back(static_cast<SoundType>(16));
  all.push_back(static_cast<SoundType>(-1));
  const fw::Ref<fw::AudioSource>& source = music ? sound._audioSourceMusic : sound._audioSourceSFX;
  for (SoundType type : all) {
    SCOPED_TRACE(static_cast<int>(type));
    // None of the sixteen slots holds a clip named Hit, so a clip that was left alone cannot be
    // mistaken for a selected one. It is put back on the source in each round because the previous
    // type may have replaced it.
    const fw::AudioClipPtr before = fw::SoundSynth::Make("Hit");
    source->clip = before;
    if (music) {
      sound.PlayBGMusic(type);
    } else {
      sound.PlayButtonSound(type);
    }
    bool selects = false;
    for (SoundType s : selecting) selects = selects || s == type;
    if (selects) {
      // The index stays within the table because the values 16 and -1 are in neither caller's list
      // and take the other branch.
      EXPECT_EQ(source->clip, sound.*kSlots[static_cast<int>(type)].field);
    } else {
      EXPECT_EQ(source->clip, before) << "keeps the clip it had";
    }
  }
}

TEST_F(SoundManagerTest, MusicTypesSelectTheirSlotAndOthersKeepTheClip) {
  LumoSoundManager& sound = Splash();
  // Five types select on the music source and thirteen on the effects source. LevelComplete and
  // Levelfailed are in both lists, which is why the sum is 18 for sixteen types.
  ExpectSelection(sound, true,
                  {SoundType::MainMenu, SoundType::Gameplay, SoundType::LevelComplete, SoundType::Levelfailed,
                   SoundType::LevelSelection});
  EXPECT_EQ(ClipOf(sound._audioSourceSFX), "") << "music never touches the effects source";
}

TEST_F(SoundManagerTest, EffectTypesSelectTheirSlotAndMusicTypesKeepTheClip) {
  LumoSoundManager& sound = Splash();
  // The three types missing from this list are MainMenu, Gameplay and LevelSelection. Passing one
  // of them as an effect leaves the source's clip alone.
  ExpectSelection(sound, false,
                  {SoundType::ButtonClick, SoundType::PlayBtn, SoundType::BackBtn, SoundType::SettingBtn,
                   SoundType::StoreBtn, SoundType::LevelComplete, SoundType::Levelfailed, SoundType::EnemyDie,
                   SoundType::HeadShot, SoundType::CounterSound, SoundType::Pickup, SoundType::PlayerHurt,
                   SoundType::PlayerDie});
  EXPECT_EQ(ClipOf(sound._audioSourceMusic), "") << "effects never touch the music source";
}

// What is heard ----------------------------------------------------------------------------------

TEST_F(SoundManagerTest, GameplayAsAnEffectReplaysTheLastEffect) {
  LumoSoundManager& sound = Splash();
  sound.PlayButtonSound(SoundType::Pickup);
  // Gives the pickup sound time to end. If it were still playing, the second call would record a
  // Stop between the two Plays.
  Seconds(1.0f);
  // Gameplay selects no effect, so the source still holds Pickup and plays that again.
  sound.PlayButtonSound(SoundType::Gameplay);
  EXPECT_EQ(Sounds(), (Events{"Play:Pickup", "Play:Pickup"}));
  EXPECT_EQ(ClipOf(sound._audioSourceMusic), "") << "no music started";
}

TEST_F(SoundManagerTest, TwoQuickPressesPlayTheClickTwiceTheSecondCuttingOffTheFirst) {
  LumoSoundManager& sound = Splash();
  sound.PlayButtonSound(SoundType::ButtonClick);
  Frames(1);  // 17 ms into a 60 ms click
  sound.PlayButtonSound(SoundType::ButtonClick);
  // Both presses use the one effects source, and starting a source that is still playing is
  // recorded as a Stop followed by a Play.
  EXPECT_EQ(Sounds(), (Events{"Play:ButtonClick", "Stop:ButtonClick", "Play:ButtonClick"}));
  Seconds(0.5f);
  EXPECT_FALSE(sound._audioSourceSFX->isPlaying()) << "the click ends by itself";
}

TEST_F(SoundManagerTest, AnEffectDoesNotInterruptTheMusic) {
  LumoSoundManager& sound = Splash();
  sound.PlayBGMusic(SoundType::MainMenu);
  sound.PlayButtonSound(SoundType::PlayBtn);
  sound.PlayButtonSound(SoundType::StoreBtn);
  // StoreBtn cuts off PlayBtn because they share the effects source. The absence of a Stop for
  // MainMenu shows that the music source is separate.
  EXPECT_EQ(Sounds(), (Events{"Play:MainMenu", "Play:PlayBtn", "Stop:PlayBtn", "Play:StoreBtn"}));
  EXPECT_TRUE(sound._audioSourceMusic->isPlaying());
}

TEST_F(SoundManagerTest, EmptySlotLogsItsMessageAndPlaysNothing) {
  LumoSoundManager& sound = Splash();
  // Emptying the slots by hand gives the case the prefab does not have, as its sixteen slots are
  // filled.
  sound.gamePlay.reset();
  sound.enemyDie.reset();

  sound.PlayBGMusic(SoundType::Gameplay);
  EXPECT_EQ(LinesWith(kMusicLine), 1);
  // A missing clip is reported at Info level, unlike the missing audio source, which is a Warning.
  EXPECT_TRUE(log().Contains(fw::LogLevel::Info, kMusicLine));
  sound.PlayButtonSound(SoundType::EnemyDie);
  EXPECT_EQ(LinesWith(kSfxLine), 1);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_FALSE(sound._audioSourceMusic->isPlaying());

  // A type that keeps the clip, on a source that never had one.
  sound.PlayButtonSound(SoundType::LevelSelection);
  EXPECT_EQ(LinesWith(kSfxLine), 2);
  // The three entries are one music line, for Gameplay, and two effect lines, for EnemyDie and
  // LevelSelection.
  EXPECT_EQ(log().Entries().size(), 3u) << "nothing else is reported";
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SoundManagerTest, EmptyMusicSlotStopsNothingAlreadyPlaying) {
  LumoSoundManager& sound = Splash();
  sound.PlayBGMusic(SoundType::MainMenu);
  sound.levelFailed.reset();
  // The call finds no clip and gives up before it touches playback, so no Stop is recorded and the
  // menu music goes on.
  sound.PlayBGMusic(SoundType::Levelfailed);
  EXPECT_EQ(LinesWith(kMusicLine), 1);
  EXPECT_EQ(Sounds(), (Events{"Play:MainMenu"}));
}

TEST_F(SoundManagerTest, PlayingTheSameMusicAgainStartsItOver) {
  LumoSoundManager& sound = Splash();
  sound.PlayBGMusic(SoundType::Gameplay);
  // Three seconds is well inside the 8-second bed, so the track is still playing when it is
  // requested again.
  Seconds(3.0f);
  sound.PlayBGMusic(SoundType::Gameplay);
  sound.PlayBGMusic(SoundType::LevelComplete);
  // There is no check for the track already playing: the same type restarts from the beginning.
  // LevelComplete then replaces it, since it runs on the music source here.
  EXPECT_EQ(Sounds(), (Events{"Play:Gameplay", "Stop:Gameplay", "Play:Gameplay", "Stop:Gameplay",
                              "Play:LevelComplete"}));
}

TEST_F(SoundManagerTest, StopsStopTheirOwnSourceOnly) {
  LumoSoundManager& sound = Splash();
  sound.PlayBGMusic(SoundType::MainMenu);
  sound.PlayButtonSound(SoundType::PlayerDie);
  sound.StopButtonSound();
  EXPECT_FALSE(sound._audioSourceSFX->isPlaying());
  EXPECT_TRUE(sound._audioSourceMusic->isPlaying());
  sound.StopBgMusic();
  EXPECT_FALSE(sound._audioSourceMusic->isPlaying());
  EXPECT_EQ(Sounds(), (Events{"Play:MainMenu", "Play:PlayerDie", "Stop:PlayerDie", "Stop:MainMenu"}));
  EXPECT_EQ(ClipOf(sound._audioSourceMusic), "MainMenu") << "stopping keeps the clip";
  sound.StopBgMusic();  // nothing playing: nothing happens
  // Still the four events listed above: stopping an idle source records nothing.
  EXPECT_EQ(Sounds().size(), 4u);
}

TEST_F(SoundManagerTest, MusicKeepsPlayingAcrossSceneLoadsUntilTheNextMusicCall) {
  LumoSoundManager& sound = Splash();
  sound.PlayBGMusic(SoundType::MainMenu);
  Seconds(5.0f);
  // Mission scene 3 is loaded without running a frame, so what the load itself does to the music
  // can be told apart from what the scene's hub does in the next frame.
  LoadScene(3);
  EXPECT_TRUE(sound._audioSourceMusic->isPlaying());
  EXPECT_EQ(Sounds(), (Events{"Play:MainMenu"})) << "the load neither stops nor restarts it";
  Frames(1);  // the mission hub starts the gameplay music
  EXPECT_EQ(Sounds(), (Events{"Play:MainMenu", "Stop:MainMenu", "Play:Gameplay"}));
  Seconds(10.0f);  // longer than the 8-second bed: it loops
  EXPECT_TRUE(sound._audioSourceMusic->isPlaying());
  // The mission's soldiers shoot by now; only the music's events are counted.
  std::vector<std::string> music;
  for (const std::string& e : Sounds())
    if (fw::SoundSynth::IsMusic(e.substr(e.find(':') + 1))) music.push_back(e);
  // The three are Play and Stop of MainMenu and Play of Gameplay. Looping past the end of the clip
  // records no further event.
  EXPECT_EQ(music.size(), 3u);
}

TEST_F(SoundManagerTest, MethodsAreCallableByName) {
  LumoSoundManager& sound = Splash();
  // The method is looked up by its string, so a renamed method would still compile and fail only
  // at run time. The two calls cover an enum argument and an int argument.
  sound.gameObject()->SendMessage("PlayButtonSound", SoundType::HeadShot);
  sound.gameObject()->SendMessage("SetMusicValue", 0);
  EXPECT_EQ(Sounds(), (Events{"Play:HeadShot"}));
  EXPECT_FALSE(sound.IsMusicON());
}

}  // namespace
