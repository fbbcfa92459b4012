#pragma once
// Setting<T>: one settings-store key declared with its type, default and meaning, and
// read and written through that declaration, so a key's spelling, type and default
// live in one place:
//
//   static constexpr fw::Setting<int> Coins{"Coins", 0, "the coin balance"};
//   Coins.Set(Coins.Get() + 10);
//
// T is int, float or std::string (a string's default is a C string, so declarations
// stay constexpr). Reads and writes go to the installed store (Prefs).
#include <string>
#include <type_traits>

#include "engine/prefs/Prefs.h"

namespace fw {

template <class T>
class Setting {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                "settings are ints, floats or strings");

 public:
  using Default = std::conditional_t<std::is_same_v<T, std::string>, const char*, T>;

  constexpr Setting(const char* key, Default defaultValue, const char* meaning)
      : key(key), defaultValue(defaultValue), meaning(meaning) {}

  // The stored value, or the default when the key is absent.
  T Get() const { return Read(key, defaultValue); }
  void Set(const T& value) const { Write(key, value); }
  bool IsSet() const { return Prefs::HasKey(key); }

  const char* key;
  Default defaultValue;
  const char* meaning;

  // The typed read and write of any key (SettingFamily's members use them).
  static T Read(const std::string& key, Default defaultValue) {
    if constexpr (std::is_same_v<T, int>) {
      return Prefs::GetInt(key, defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
      return Prefs::GetFloat(key, defaultValue);
    } else {
      return Prefs::GetString(key, defaultValue);
    }
  }
  static void Write(const std::string& key, const T& value) {
    if constexpr (std::is_same_v<T, int>) {
      Prefs::SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
      Prefs::SetFloat(key, value);
    } else {
      Prefs::SetString(key, value);
    }
  }
};

}  // namespace fw
