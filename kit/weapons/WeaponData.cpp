/*
 * Turns a weapon's JSON file into a checked WeaponData record. A loader registered during static
 * initialisation sends asset requests to Load, which parses the document, fills a
 * default-constructed record through its Visit, names it after the file and passes it to Check.
 * Check throws at the first bad field, so a rejected record never reaches the caller.
 */
#include "kit/weapons/WeaponData.h"

#include <filesystem>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"

namespace fw {

namespace {
// Scene fields of type std::shared_ptr<WeaponData> load through this.
const bool kWeaponDataLoader = [] {
  Assets::RegisterLoader<WeaponData>([](const std::string& path) { return WeaponData::Load(path); });
  return true;
}();
}  // namespace

std::shared_ptr<WeaponData> WeaponData::Load(const std::string& assetPath) {
  nlohmann::json doc = Assets::ReadJson(assetPath);
  auto data = std::make_shared<WeaponData>();
  Archive archive(Archive::Mode::Load, doc, nullptr, assetPath, "");
  ArchiveValue<WeaponData>::Load(archive, doc, *data);
  // Visit does not list the name, so it comes from the path: "data/kit/weapons/AK47.json" gives
  // "AK47".
  data->name = std::filesystem::path(assetPath).stem().string();
  Check(*data, assetPath);
  return data;
}

void WeaponData::Check(const WeaponData& d, const std::string& file) {
  if (d.weaponNumber < 0) throw DataError(file, "/weaponNumber", "a weapon number of 0 or more");
  if (d.fireRate <= 0) throw DataError(file, "/fireRate", "a fire interval above 0 seconds");
  if (d.bulletsPerClip < 0) throw DataError(file, "/bulletsPerClip", "a magazine of 0 rounds or more");
  // The upper bound depends on the magazine: with bulletsPerClip 30, 30 passes and 31 throws.
  if (d.bulletsToReload < 0 || d.bulletsToReload > d.bulletsPerClip)
    throw DataError(file, "/bulletsToReload", "rounds per reload from 0 to bulletsPerClip");
  if (d.ammo < 0) throw DataError(file, "/ammo", "a reserve of 0 rounds or more");
  if (d.maxAmmo < 0) throw DataError(file, "/maxAmmo", "a largest reserve of 0 rounds or more");
  if (d.reloadTime < 0) throw DataError(file, "/reloadTime", "a reload time of 0 seconds or more");
  if (d.projectileCount < 1) throw DataError(file, "/projectileCount", "1 pellet or more");
  if (d.burstCount < 1) throw DataError(file, "/burstCount", "1 shot or more");
  if (d.range <= 0) throw DataError(file, "/range", "a range above 0 metres");
  // An empty model is allowed. Otherwise the path must stay inside the asset folder before the
  // disk is asked about it.
  if (!d.model.empty() && (!Assets::StaysInside(d.model) || !std::filesystem::is_regular_file(Assets::FullPath(d.model))))
    throw DataError(file, "/model", "a model prefab that exists under the asset folder, not \"" + d.model + "\"");
}

}  // namespace fw
