#pragma once
// SettingFamily<T>: settings-store keys made of a fixed prefix and a name from data
// ("IsLocked" + a weapon id, a talent's name), declared once like a Setting: the
// prefix, the type, the default of every member and what they mean.
//
//   static constexpr fw::SettingFamily<std::string> WeaponOwned{"IsLocked", "0", "\"1\": owned"};
//   WeaponOwned.Set("AK47", "1");   // the key "IsLockedAK47"
#include <string>

#include "engine/prefs/Setting.h"

namespace fw {

template <class T>
class SettingFamily {
 public:
  using Default = typename Setting<T>::Default;

  constexpr SettingFamily(const char* prefix, Default defaultValue, const char* meaning)
      : prefix(prefix), defaultValue(defaultValue), meaning(meaning) {}

  std::string Key(const std::string& name) const { return prefix + name; }
  // The member's stored value, or the family's default when it is absent.
  T Get(const std::string& name) const { return Setting<T>::Read(Key(name), defaultValue); }
  void Set(const std::string& name, const T& value) const { Setting<T>::Write(Key(name), value); }

  const char* prefix;  // "" when the name alone is the key
  Default defaultValue;
  const char* meaning;
};

}  // namespace fw
