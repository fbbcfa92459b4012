#pragma once
// SoundType: which sound LumoSoundManager plays. The int values are stable (scene
// data and messages may carry them as integers).
enum class SoundType : int {
  ButtonClick = 0,
  MainMenu = 1,
  Gameplay = 2,
  PlayBtn = 3,
  BackBtn = 4,
  SettingBtn = 5,
  StoreBtn = 6,
  LevelComplete = 7,
  Levelfailed = 8,
  LevelSelection = 9,
  EnemyDie = 10,
  HeadShot = 11,
  CounterSound = 12,
  Pickup = 13,
  PlayerHurt = 14,
  PlayerDie = 15,
};
