/*
 * Leads from the splash picture to the menu through a chain of delayed calls, each step booking
 * the next one with Invoke. The strings given to Invoke match those in RegisterMethods, so
 * renaming a step means changing both. The wipe of the store and the device set-up are optional
 * and run in Start before the chain begins. The methods that log share deviceInfo as their prefix.
 */
#include "game/core/SplashScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/system/QualitySettings.h"
#include "engine/system/SystemInfo.h"

FW_COMPONENT(SplashScreen);

void SplashScreen::Visit(fw::Archive& a) {
  a("_SplashImg", _SplashImg);
  a("_LoadingScreen", _LoadingScreen);
  a("DeletePlayerPref", DeletePlayerPref);
  a("deviceInfo", deviceInfo);
  a("runDeviceSetupAtStart", runDeviceSetupAtStart);
}

void SplashScreen::RegisterMethods(fw::MethodTable& m) {
  m.Add("ShowLoadingScreen", &SplashScreen::ShowLoadingScreen);
  m.Add("LoadMenu", &SplashScreen::LoadMenu);
  m.Add("SetQualitySettings", &SplashScreen::SetQualitySettings);
  m.Add("LogDeviceInfo", &SplashScreen::LogDeviceInfo);
}

void SplashScreen::Start() {
  // Runs each time the scene starts while the flag is set, not just once.
  if (DeletePlayerPref) fw::Prefs::DeleteAll();
  if (runDeviceSetupAtStart) {
    SetQualitySettings();
    LogDeviceInfo();
  }
  // Booked whatever the two flags say, so the menu is reached without the set-up too.
  Invoke("ShowLoadingScreen", kSplashSeconds);
}

void SplashScreen::ShowLoadingScreen() {
  // Either object may be unset; its step is then skipped and the menu load is still booked.
  if (_SplashImg) _SplashImg->SetActive(false);
  if (_LoadingScreen) _LoadingScreen->SetActive(true);
  Invoke("LoadMenu", kLoadingSeconds);
}

void SplashScreen::LoadMenu() { fw::SceneManager::LoadScene(kMenuScene); }

void SplashScreen::SetQualitySettings() {
  const int memoryMB = fw::SystemInfo::systemMemorySize();
  // The bands are tested from the top down, so the second needs no upper limit. Its test is
  // strict: exactly 1000 MB falls to the lowest level.
  if (memoryMB >= 3000) {
    fw::QualitySettings::SetQualityLevel(2);
    fw::Log::Info(deviceInfo + "QUALITY SETTING: Very High");
  } else if (memoryMB > 1000) {
    fw::QualitySettings::SetQualityLevel(1);
    fw::Log::Info(deviceInfo + "QUALITY SETTING: MEDIUM");
  } else {
    fw::QualitySettings::SetQualityLevel(0);
    fw::Log::Info(deviceInfo + "QUALITY SETTING: Very LOW");
  }
}

void SplashScreen::LogDeviceInfo() {
  using fw::SystemInfo;
  // Takes the value as a string, which is why the numeric facts below pass through std::to_string
  // first.
  auto line = [this](const char* label, const std::string& value) { fw::Log::Info(deviceInfo + label + value); };
  line("deviceModel: ", SystemInfo::deviceModel());
  line("deviceName: ", SystemInfo::deviceName());
  line("deviceType: ", SystemInfo::deviceType());
  line("graphicsDeviceID: ", std::to_string(SystemInfo::graphicsDeviceID()));
  line("graphicsDeviceName: ", SystemInfo::graphicsDeviceName());
  line("graphicsDeviceType: ", SystemInfo::graphicsDeviceType());
  line("graphicsDeviceVendor: ", SystemInfo::graphicsDeviceVendor());
  line("graphicsDeviceVersion: ", SystemInfo::graphicsDeviceVersion());
  line("graphicsMemorySize: ", std::to_string(SystemInfo::graphicsMemorySize()));
  line("maxTextureSize: ", std::to_string(SystemInfo::maxTextureSize()));
  line("operatingSystem: ", SystemInfo::operatingSystem());
  line("processorCount: ", std::to_string(SystemInfo::processorCount()));
  line("processorFrequency: ", std::to_string(SystemInfo::processorFrequency()));
  line("processorType: ", SystemInfo::processorType());
  line("systemMemorySize: ", std::to_string(SystemInfo::systemMemorySize()));
}
