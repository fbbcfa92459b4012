#pragma once
// SettingsKeys: every key the game keeps in the settings store, each declared once
// with its type, its default on read and what it means. Code reads and writes keys
// through these declarations (Coins.Get(), Coins.Set(...)), never by a literal.
//
// Conventions: flags stored as ints are 1 (on) and 0 (off); the settings and pause
// screens' switches are the strings "on" and "off"; weapon ownership is "1" or "0".
// Two pairs look alike and are separate keys that nothing copies into each other:
// TargetAssitSwitch ("TargetAssit", the screens) and TargetAssist (the mission HUD),
// MusicSwitch/SoundSwitch ("Music", "Sound", the screens) and MusicOn/SoundOn
// ("isMusicON", "isSoundON", the sound manager). The daily-reward calendar package
// keeps its claim state under keys of its own.
#include <string>

#include "engine/prefs/Setting.h"
#include "engine/prefs/SettingFamily.h"

class SettingsKeys {
 public:
  SettingsKeys() = delete;

  // Campaign and balance ---------------------------------------------------------
  static constexpr fw::Setting<std::string> GState{
      "GState", "", "the campaign as JSON: episodes, levels, unlock and completion flags (absent: the built-in campaign)"};
  static constexpr fw::Setting<int> Coins{"Coins", 0, "the coin balance"};
  static constexpr fw::Setting<int> TotalKills{"TotalKills", 0, "lifetime kills"};
  static constexpr fw::Setting<int> HeadshotKills{"HeadshotKills", 0, "lifetime headshots"};

  // Weapons ----------------------------------------------------------------------
  static constexpr fw::SettingFamily<std::string> WeaponOwned{
      "IsLocked", "0", "per weapon Id: \"1\" owned, \"0\" or absent not owned (the name says locked, 1 means unlocked)"};
  static constexpr fw::Setting<std::string> CurrentWeapon{"CurrentWeapon", "AK47", "Id of the equipped weapon"};
  static constexpr fw::Setting<int> GameGunIndex{
      "GameGunIndex", 1, "position, in the kit's weapon order, of the weapon held when a mission starts"};
  static constexpr fw::Setting<int> FirstPlay{
      "ISFIRSTPLAY", 0, "1 once the shop's first run has written the weapon-ownership keys"};

  // Kits -------------------------------------------------------------------------
  static constexpr fw::Setting<int> GrenadesKit{"GrenadesKit", 3, "grenades carried"};
  static constexpr fw::Setting<int> HealthKit{"HealthKit", 3, "health injections carried"};

  // Options ----------------------------------------------------------------------
  static constexpr fw::Setting<float> Sensitivity{"Sensitivity", 0.75f, "look sensitivity (look speed = value x 4)"};
  static constexpr fw::Setting<std::string> MusicSwitch{"Music", "on", "the music switch as the settings and pause screens show it"};
  static constexpr fw::Setting<std::string> SoundSwitch{"Sound", "on", "the sound switch as the settings and pause screens show it"};
  static constexpr fw::Setting<std::string> TargetAssitSwitch{
      "TargetAssit", "on", "the target-assist switch as the settings and pause screens show it"};
  static constexpr fw::Setting<int> TargetAssist{"TargetAssist", 1, "1: target assist on in missions"};
  static constexpr fw::Setting<int> AutoFire{"AutoFire", 0, "1: automatic firing on in missions"};
  static constexpr fw::Setting<int> SoundOn{"isSoundON", 1, "sound effects on; only 1 counts as on"};
  static constexpr fw::Setting<int> MusicOn{"isMusicON", 1, "background music on; only 1 counts as on"};

  // Talents ----------------------------------------------------------------------
  static constexpr fw::Setting<int> UpgradedTime{"UpgradedTime", 0, "talent upgrades bought; sets the next upgrade's price"};
  static constexpr fw::Setting<int> CombatLevel{"CombatLevel", 5, "the player's combat level"};
  static constexpr fw::SettingFamily<int> TalentLevel{
      "", -1, "per talent, under the Name of its first level record: the level index; -1 not yet acquired"};

  // Screens and modes ------------------------------------------------------------
  static constexpr fw::Setting<int> ShowDailyBonus{"ShowDailyBonus", 0, "1 once the daily-reward screen opened by itself"};
  static constexpr fw::Setting<int> GameType{"Game Type", 0, "game mode of the first-person kit; 2 shows the wave labels"};
};
