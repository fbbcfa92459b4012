#pragma once
// Static access to the settings store the program runs with, for game code:
// Prefs::GetInt("Coins", 0). The program (or a test fixture) installs the store;
// until then an in-memory store is used, so nothing is written to disk by accident.
#include <string>

namespace fw {

class SettingsStore;

class Prefs {
 public:
  // Does not take ownership; the store must outlive its use. Null restores the
  // in-memory store.
  static void Install(SettingsStore* store);
  static SettingsStore& Store();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace fw
