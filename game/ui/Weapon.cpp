/*
 * Turns a weapon's JSON file into a checked Weapon record and answers ownership and equipped
 * questions from the settings. A loader registered during static initialisation routes asset
 * requests for Weapon to Load, which fills the fields, rejects bad values and then sets the name.
 * Ownership and equipped state are looked up on each call, not held in the record.
 */
#include "game/ui/Weapon.h"

#include <filesystem>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/prefs/Prefs.h"
#include "game/core/SettingsKeys.h"

namespace {
// Game pictures named by resource path ("WeaponIcons/AK47") live under this folder of
// the asset folder.
constexpr const char* kPictureFolder = "textures/";

// Scene fields of type std::shared_ptr<Weapon> load through this.
const bool kWeaponLoader = [] {
  fw::Assets::RegisterLoader<Weapon>([](const std::string& path) { return Weapon::Load(path); });
  return true;
}();
}  // namespace

std::shared_ptr<Weapon> Weapon::Load(const std::string& assetPath) {
  nlohmann::json doc = fw::Assets::ReadJson(assetPath);
  auto weapon = std::make_shared<Weapon>();
  fw::Archive archive(fw::Archive::Mode::Load, doc, nullptr, assetPath, "");
  fw::ArchiveValue<Weapon>::Load(archive, doc, *weapon);
  if (weapon->Id.empty()) throw fw::DataError(assetPath, "/Id", "a weapon Id that is not empty");
  // Compared as a number so both ends can be tested: with kNumberOfTypes at 4, 3 passes while 4
  // and -1 throw.
  const int type = static_cast<int>(weapon->Type);
  if (type < 0 || type >= kNumberOfTypes)
    throw fw::DataError(assetPath, "/Type", "a weapon type from 0 to " + std::to_string(kNumberOfTypes - 1));
  weapon->name = std::filesystem::path(assetPath).stem().string();
  return weapon;
}

std::string Weapon::IconPath() const { return std::string(kPictureFolder) + "WeaponIcons/" + Id; }

bool Weapon::IsOwned() const { return SettingsKeys::WeaponOwned.Get(Id) == "1"; }

bool Weapon::IsEquipped() const { return SettingsKeys::CurrentWeapon.Get() == Id; }

const char* Weapon::TypeName(WeaponType type) {
  switch (type) {
    case WeaponType::Pistol: return "Pistol";
    case WeaponType::Assualt: return "Assualt";
    case WeaponType::Sniper: return "Sniper";
    case WeaponType::Submachine: return "Submachine";
  }
  // Reached by a value cast from outside the enumerators, so the caller gets an empty label and
  // not a null pointer.
  return "";
}
