#pragma once
// SplashScreen: the start-up sequence of the splash scene (build index 0).
//
//   Start                  wipe the settings store if DeletePlayerPref is set; with
//                          runDeviceSetupAtStart, SetQualitySettings and LogDeviceInfo;
//                          then "ShowLoadingScreen" in 7 s of game time
//   ShowLoadingScreen      hide the splash picture, show the loading panel, then
//                          "LoadMenu" in 1 s
//   LoadMenu               load the menu scene (build index 1) at the end of the frame
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class SplashScreen : public fw::Behaviour {
 public:
  static constexpr float kSplashSeconds = 7.0f;
  static constexpr float kLoadingSeconds = 1.0f;
  static constexpr int kMenuScene = 1;

  // The splash picture's object.
  fw::Ref<fw::GameObject> _SplashImg;
  // The loading panel of the splash scene.
  fw::Ref<fw::GameObject> _LoadingScreen;
  // Wipe every key of the settings store at start (progress, coins, options).
  bool DeletePlayerPref = false;
  // Prefix of every log line of this component.
  std::string deviceInfo = "DEVICE INFO: ";
  // Scene data: run SetQualitySettings and LogDeviceInfo when the scene starts.
  bool runDeviceSetupAtStart = false;

  void Start() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  void ShowLoadingScreen();
  void LoadMenu();

  // Quality level by system memory: 3000 MB or more → 2 "Very High", 1001 to 2999 →
  // 1 "MEDIUM", otherwise 0 "Very LOW"; logs deviceInfo + "QUALITY SETTING: " + name.
  void SetQualitySettings();
  // Fifteen information lines, deviceInfo + label + value: model, name, type, the
  // graphics device's id, name, type, vendor, version and memory, the largest
  // texture, operating system, processor count, frequency and type, system memory.
  // The first call reads the machine's facts (well under a millisecond).
  void LogDeviceInfo();
};
