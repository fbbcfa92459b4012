/*
 * Plays music and effects through two audio sources found once in Awake. PlayBGMusic and
 * PlayButtonSound work alike: pick the clip for the type, put it on their own source, log and give
 * up if no clip results, and start playback only if the stored switch is on. The switches are read
 * from settings at each play request, so a change applies from the next request. Because a source
 * holds one clip at a time, a new sound replaces the previous one on that source.
 */
#include "game/core/LumoSoundManager.h"

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/sdk/LumoLogsManager.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(LumoSoundManager);

fw::Ref<LumoSoundManager> LumoSoundManager::instance;

void LumoSoundManager::Visit(fw::Archive& a) {
  a("buttonClick", buttonClick);
  a("mainMenu", mainMenu);
  a("gamePlay", gamePlay);
  a("playBtn", playBtn);
  a("backBtn", backBtn);
  a("settingBtn", settingBtn);
  a("storeBtn", storeBtn);
  a("levelComplete", levelComplete);
  a("levelFailed", levelFailed);
  a("levelSelection", levelSelection);
  a("enemyDie", enemyDie);
  a("headshot", headshot);
  a("counter", counter);
  a("pickup", pickup);
  a("playerHurt", playerHurt);
  a("playerDie", playerDie);
  a("isFromAwake", isFromAwake);
}

void LumoSoundManager::RegisterMethods(fw::MethodTable& m) {
  m.Add("PlayBGMusic", &LumoSoundManager::PlayBGMusic);
  m.Add("PlayButtonSound", &LumoSoundManager::PlayButtonSound);
  m.Add("StopBgMusic", &LumoSoundManager::StopBgMusic);
  m.Add("StopButtonSound", &LumoSoundManager::StopButtonSound);
  m.Add("SetSoundValue", &LumoSoundManager::SetSoundValue);
  m.Add("SetMusicValue", &LumoSoundManager::SetMusicValue);
}

void LumoSoundManager::Awake() {
  // The flag is set further down on the manager that stays, so finding it already set here marks a
  // copy; returning now leaves `instance` pointing at the original.
  if (isFromAwake) {
    fw::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  fw::GameObject::DontDestroyOnLoad(gameObject());
  isFromAwake = true;

  const std::vector<fw::AudioSource*> sources = gameObject()->GetComponents<fw::AudioSource>();
  // With a single source, effects work and the music reference stays null, so PlayBGMusic logs and
  // returns instead of playing.
  _audioSourceSFX = sources.size() > 0 ? sources[0] : nullptr;
  _audioSourceMusic = sources.size() > 1 ? sources[1] : nullptr;
  if (sources.size() < 2)
    fw::Log::Warning("LumoSoundManager: \"" + gameObject()->name() + "\" has " + std::to_string(sources.size()) +
                     " audio source(s); the first plays effects, the second music");
}

void LumoSoundManager::PlayBGMusic(SoundType soundType) {
  fw::AudioSource* source = _audioSourceMusic.Get();
  if (source) {
    // An unassigned slot puts a null clip on the source, replacing the previous one; the check
    // after the switch then catches it.
    switch (soundType) {
      case SoundType::MainMenu: source->clip = mainMenu; break;
      case SoundType::Gameplay: source->clip = gamePlay; break;
      case SoundType::LevelComplete: source->clip = levelComplete; break;
      case SoundType::Levelfailed: source->clip = levelFailed; break;
      case SoundType::LevelSelection: source->clip = levelSelection; break;
      default: break;
    }
  }
  if (!source || !source->clip) {
    LumoLogsManager::instance().DebugLog(this, kMusicMissing);
    return;
  }
  // The clip has been selected by now even if music is off, and an empty slot is logged either
  // way; the switch decides only whether playback starts.
  if (IsMusicON()) source->Play();
}

void LumoSoundManager::PlayButtonSound(SoundType soundType) {
  fw::AudioSource* source = _audioSourceSFX.Get();
  if (source) {
    switch (soundType) {
      case SoundType::ButtonClick: source->clip = buttonClick; break;
      case SoundType::PlayBtn: source->clip = playBtn; break;
      case SoundType::BackBtn: source->clip = backBtn; break;
      case SoundType::SettingBtn: source->clip = settingBtn; break;
      case SoundType::StoreBtn: source->clip = storeBtn; break;
      // The two level results can also be played by PlayBGMusic; here they go to the effects
      // source and leave the music source alone.
      case SoundType::LevelComplete: source->clip = levelComplete; break;
      case SoundType::Levelfailed: source->clip = levelFailed; break;
      case SoundType::EnemyDie: source->clip = enemyDie; break;
      case SoundType::HeadShot: source->clip = headshot; break;
      case SoundType::CounterSound: source->clip = counter; break;
      case SoundType::Pickup: source->clip = pickup; break;
      case SoundType::PlayerHurt: source->clip = playerHurt; break;
      case SoundType::PlayerDie: source->clip = playerDie; break;
      default: break;  // MainMenu, Gameplay, LevelSelection, values outside the type
    }
  }
  if (!source || !source->clip) {
    LumoLogsManager::instance().DebugLog(this, kSfxMissing);
    return;
  }
  if (IsSoundON()) source->Play();
}

void LumoSoundManager::StopBgMusic() {
  // Stops playback without clearing the clip, so PlayBGMusic with a type it does not list can
  // start the same music again.
  if (_audioSourceMusic) _audioSourceMusic->Stop();
}

void LumoSoundManager::StopButtonSound() {
  if (_audioSourceSFX) _audioSourceSFX->Stop();
}

bool LumoSoundManager::IsSoundON() const { return SettingsKeys::SoundOn.Get() == 1; }

bool LumoSoundManager::IsMusicON() const { return SettingsKeys::MusicOn.Get() == 1; }

// Stores the value unchecked: 2, for instance, is kept but reads as off. An effect already playing
// is not stopped.
void LumoSoundManager::SetSoundValue(int value) { SettingsKeys::SoundOn.Set(value); }

void LumoSoundManager::SetMusicValue(int value) { SettingsKeys::MusicOn.Set(value); }
