#pragma once
// LumoSoundManager: the game's background music and one-shot interface and gameplay
// sounds, one clip slot per SoundType, on two audio sources of its own object.
//
//   if (LumoSoundManager::instance)
//     LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
//
// Every caller checks `instance` first, so the game runs silently without a manager.
// The splash scene places one (prefabs/SoundManager.json); it lives for the whole run.
//
// Lifecycle
//   Awake   a manager whose `isFromAwake` is already set (a copy of an initialised
//           manager) destroys its object. Otherwise it becomes `instance`, replacing
//           any earlier one, and its object is kept across scene loads; it sets
//           `isFromAwake` and takes the audio sources of its object in their order:
//           the first plays effects (_audioSourceSFX), the second music
//           (_audioSourceMusic). Looping, volume and the like are the sources' scene
//           data. The music keeps playing across scene loads until the next
//           PlayBGMusic changes it.
//
// Switches: the ints "isSoundON" and "isMusicON" of the settings store; only the value
// 1 counts as on, and an absent key reads 1. Nothing in the game writes them except
// SetSoundValue and SetMusicValue.
//
// Diagnostics go to the services layer's debug log (LumoLogsManager). Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SoundType.h"
#include "game/core/SettingsKeys.h"

class LumoSoundManager : public fw::Behaviour {
 public:
  // Settings-store keys of the two switches.
  static constexpr const char* KEY_isSoundON = SettingsKeys::SoundOn.key;
  static constexpr const char* KEY_isMusicON = SettingsKeys::MusicOn.key;

  // Debug-log texts of an empty music or effect slot.
  static constexpr const char* kMusicMissing = "Music File not found or name mismatch, Add in Array of SoundManager";
  static constexpr const char* kSfxMissing = "SFX not found or name mismatch, Add in Array of SoundManager";

  // The manager every caller uses; tests false while there is none.
  static fw::Ref<LumoSoundManager> instance;

  // The sixteen clips, in SoundType order (scene data; an empty slot plays nothing).
  fw::AudioClipPtr buttonClick, mainMenu, gamePlay, playBtn, backBtn, settingBtn, storeBtn, levelComplete,
      levelFailed, levelSelection, enemyDie, headshot, counter, pickup, playerHurt, playerDie;

  // Effects and music sources, taken from the object in Awake.
  fw::Ref<fw::AudioSource> _audioSourceSFX;
  fw::Ref<fw::AudioSource> _audioSourceMusic;

  // Set once the manager has initialised itself; copied with the manager, so a copy
  // of an initialised manager destroys itself.
  bool isFromAwake = false;

  void Awake() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Music source: MainMenu, Gameplay, LevelComplete, Levelfailed and LevelSelection
  // select their slot; any other type keeps the source's clip. Without a clip, logs
  // kMusicMissing and stops; otherwise plays from the start when IsMusicON().
  void PlayBGMusic(SoundType soundType);
  // Effects source: every type but MainMenu, Gameplay and LevelSelection selects its
  // slot; those and values outside SoundType keep the source's clip. Without a clip,
  // logs kSfxMissing and stops; otherwise plays from the start when IsSoundON(),
  // cutting off the effect still playing.
  void PlayButtonSound(SoundType soundType);
  void StopBgMusic();
  void StopButtonSound();

  // The int under "isSoundON" / "isMusicON" (1 when absent) equals 1.
  bool IsSoundON() const;
  bool IsMusicON() const;
  // Store `value` under "isSoundON" / "isMusicON".
  void SetSoundValue(int value);
  void SetMusicValue(int value);
};
