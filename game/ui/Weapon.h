#pragma once
// Weapon: one weapon of the shop's catalogue, a data asset under data/weapons/ (one JSON
// file per weapon, designer data). Scene fields name a weapon by its file path:
//   "weapons": ["data/weapons/AK47.json", ...]
// Each file is read once and shared (Assets cache); treat the record as read-only.
// A file that is missing or holds a wrong value stops the scene load with the file, the
// JSON path and what was expected.
//
// Ownership and the equipped weapon live in the settings store only:
//   "IsLocked" + Id   string, "1" owned, "0" or absent not owned
//   "CurrentWeapon"   string, Id of the equipped weapon, "AK47" when absent
//   "GameGunIndex"    int, kit weapon position held when a mission starts, 1 when absent
#include <memory>
#include <string>
#include <vector>

// The weapon's class, as the shop's type images and labels show it.
enum class WeaponType { Pistol = 0, Assualt = 1, Sniper = 2, Submachine = 3 };

// A named modification of a weapon (designer notes; the game does not read them).
struct Mods {
  std::string modeName;
  std::string modeValue;

  template <class A>
  void Visit(A& a) {
    a("modeName", modeName);
    a("modeValue", modeValue);
  }
};

class Weapon {
 public:
  static constexpr int kNumberOfTypes = 4;

  // The asset's own name: its file name without folder and extension ("AK47" for
  // data/weapons/AK47.json). The shop's name label shows it. Set by the loader.
  std::string name;

  std::string Id;          // ownership key suffix, "CurrentWeapon" value, icon name
  int index = 0;           // position in the shop's list and in its preview models
  int Gameindex = 0;       // position in the kit's weapon order
  std::string Name;        // designer label, not shown
  WeaponType Type = WeaponType::Pistol;
  std::vector<Mods> mods;  // not read by the game
  float damange = 0.0f;    // damage; the shop's bar shows damange / 500
  float fireRate = 0.0f;   // 0..1 as the shop's bar shows it
  float clipSize = 0.0f;   // rounds; the bar shows clipSize / 40
  float reloadTime = 0.0f; // seconds; the bar shows reloadTime / 5
  int softCost = 0;        // price in coins

  template <class A>
  void Visit(A& a) {
    a("Id", Id);
    a("index", index);
    a("Gameindex", Gameindex);
    a("Name", Name);
    a("Type", Type);
    a("mods", mods);
    a("damange", damange);
    a("fireRate", fireRate);
    a("clipSize", clipSize);
    a("reloadTime", reloadTime);
    a("softCost", softCost);
  }

  // The weapon's icon: the picture asset "WeaponIcons/" + Id in the picture folder.
  std::string IconPath() const;
  // "IsLocked" + Id is "1".
  bool IsOwned() const;
  // "CurrentWeapon" (default "AK47") equals Id.
  bool IsEquipped() const;

  // "Pistol", "Assualt", "Sniper" or "Submachine"; "" for a value outside the type list.
  static const char* TypeName(WeaponType type);
  // Reads a weapon file (path relative to the asset folder); throws fw::DataError.
  // Scene fields go through the Assets cache instead (shared records).
  static std::shared_ptr<Weapon> Load(const std::string& assetPath);
};
