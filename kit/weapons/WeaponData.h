#pragma once
// WeaponData: the designer data of one kit weapon, a data asset under data/kit/weapons/
// (one JSON file per weapon). Scene fields name it by path ("data/kit/weapons/AK47.json");
// each file is read once and shared (Assets cache): treat it as read-only.
//
// A file that is missing, holds a wrong value, a negative magazine or reserve, a fire
// interval of 0 or less, or names a model prefab that does not exist stops the scene
// load with the file, the JSON path and what was expected (DataError, status 2). A
// sound that cannot be had is the sound loader's error entry and silence.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace fw {

// How the trigger fires: one shot a press, shots while held, `burstCount` shots a press.
enum class FireMode { Semi = 0, Auto = 1, Burst = 2 };

class WeaponData {
 public:
  std::string name;        // file name without folder and extension; set by the loader
  int weaponNumber = 1;    // position in the weapon order (0 unarmed, 12 injector)
  std::string displayName;
  bool unarmed = false;    // the empty hands
  bool selectable = true;  // reached by next/previous and the number keys
  bool countsToTotal = true;  // takes one of the inventory's maxWeapons places

  // Shooting.
  float damage = 20.0f;    // hit points per bullet (per pellet)
  float fireRate = 0.1f;   // seconds between shots, > 0
  FireMode fireMode = FireMode::Semi;
  bool allowAuto = false, allowBurst = false, allowSemi = true;  // modes the fire-mode control cycles
  int burstCount = 3;
  int projectileCount = 1; // pellets per shot
  float range = 200.0f;    // metres
  float spread = 1.5f;     // cone half-angle while standing still, degrees
  float zoomSpreadFactor = 0.3f;   // spread × this while zoomed
  float crouchSpreadFactor = 0.6f; // × this while crouched or prone
  float moveSpreadFactor = 2.0f;   // × this while moving
  float force = 2.0f;      // push on a rigid body that is hit, N·s
  float recoilPitch = 1.2f;  // degrees the view kicks up per shot
  float recoilYaw = 0.3f;    // degrees of random sideways kick per shot (±)
  float zoomRecoilFactor = 0.5f;

  // Magazine and reserve.
  int bulletsPerClip = 30; // rounds a full magazine holds, >= 0
  int bulletsToReload = 30;// rounds one reload puts in; equal to bulletsPerClip: whole magazine
  int ammo = 90;           // reserve rounds at start, >= 0
  int maxAmmo = 240;       // most reserve rounds carried
  float reloadTime = 2.0f; // seconds
  bool haveWeapon = false; // owned at start

  // Zoom and blocking.
  bool canZoom = true;
  float zoomFov = 45.0f;   // vertical field of view while zoomed, degrees
  float zoomSensitivity = 0.5f;  // look sensitivity factor while zoomed
  bool haveZoomPanel = false;    // shows the scope overlay while zoomed
  bool showZoomCrosshair = false;
  bool zoomIsBlock = false;
  float blockDefenseAmt = 0.0f;
  float blockCoverage = 0.5f;
  bool onlyBlockMelee = true;
  bool hitCancelsBlock = false;

  // Melee: meleeSwingDelay > 0 makes it a melee weapon.
  float meleeSwingDelay = 0.0f;  // seconds from the swing to the hit
  float meleeRange = 1.8f;       // metres of reach

  bool spawnShell = true;
  bool isGrenade = false;        // the off-hand grenade weapon
  bool isLauncher = false;       // fires a projectile instead of a ray (missiles, grenades)

  // Presentation: a prefab (asset path, may be empty) and the sounds.
  std::string model;
  std::shared_ptr<AudioClip> fireSound, dryFireSound, reloadSound, switchSound, blockSound;

  template <class A>
  void Visit(A& a) {
    a("weaponNumber", weaponNumber);
    a("displayName", displayName);
    a("unarmed", unarmed);
    a("selectable", selectable);
    a("countsToTotal", countsToTotal);
    a("damage", damage);
    a("fireRate", fireRate);
    a("fireMode", fireMode);
    a("allowAuto", allowAuto);
    a("allowBurst", allowBurst);
    a("allowSemi", allowSemi);
    a("burstCount", burstCount);
    a("projectileCount", projectileCount);
    a("range", range);
    a("spread", spread);
    a("zoomSpreadFactor", zoomSpreadFactor);
    a("crouchSpreadFactor", crouchSpreadFactor);
    a("moveSpreadFactor", moveSpreadFactor);
    a("force", force);
    a("recoilPitch", recoilPitch);
    a("recoilYaw", recoilYaw);
    a("zoomRecoilFactor", zoomRecoilFactor);
    a("bulletsPerClip", bulletsPerClip);
    a("bulletsToReload", bulletsToReload);
    a("ammo", ammo);
    a("maxAmmo", maxAmmo);
    a("reloadTime", reloadTime);
    a("haveWeapon", haveWeapon);
    a("canZoom", canZoom);
    a("zoomFov", zoomFov);
    a("zoomSensitivity", zoomSensitivity);
    a("haveZoomPanel", haveZoomPanel);
    a("showZoomCrosshair", showZoomCrosshair);
    a("zoomIsBlock", zoomIsBlock);
    a("blockDefenseAmt", blockDefenseAmt);
    a("blockCoverage", blockCoverage);
    a("onlyBlockMelee", onlyBlockMelee);
    a("hitCancelsBlock", hitCancelsBlock);
    a("meleeSwingDelay", meleeSwingDelay);
    a("meleeRange", meleeRange);
    a("spawnShell", spawnShell);
    a("isGrenade", isGrenade);
    a("isLauncher", isLauncher);
    a("model", model);
    a("fireSound", fireSound);
    a("dryFireSound", dryFireSound);
    a("reloadSound", reloadSound);
    a("switchSound", switchSound);
    a("blockSound", blockSound);
  }

  // Reads and checks one file (throws DataError).
  static std::shared_ptr<WeaponData> Load(const std::string& assetPath);
  // Checks a record made in code or read from `file` (throws DataError).
  static void Check(const WeaponData& data, const std::string& file);
};

}  // namespace fw
