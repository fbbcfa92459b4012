#pragma once
// WeaponBehavior: one weapon of the player's inventory, on its own object under the
// weapon object (which carries the WeaponInventory). Its designer data is a WeaponData
// asset; the per-weapon state the game reads lives here, copied from the data in Awake.
//
// Only the current weapon's object is active; the inventory switches them. Each frame
// the current weapon reads the kit input: fire (by fire mode), reload, fire-mode
// changes and melee. A hit-scan shot casts `projectileCount` rays from the aim
// transform (the camera) through `hitMask`, spread in a cone that narrows while zoomed
// or crouched and widens while moving; what a ray hits is damaged through the first
// IDamageable above its collider (then the player's UpdateHitTime()), a rigid body
// gets a push, and the weapon effects get the impact. Each shot kicks the mouse look
// (recoilX/recoilY), which recovers while the trigger rests, and is a noise the NPCs
// around hear (NPCBrain::HearNoise, `noiseLoudness`).
//
// Timing (game time): shots at most every `fireRate` seconds from `shootStartTime`;
// a reload takes `reloadTime` from `reloadStartTime`, then moves
// min(bulletsToReload, room in the magazine, ammo) rounds from `ammo` to `bulletsLeft`
// and repeats while a partial reload leaves room (shell by shell). Melee: a swing hits
// `meleeSwingDelay` seconds after the press, within `meleeRange`.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "kit/weapons/WeaponData.h"

namespace fw {

class AudioSource;
class WeaponInventory;

class WeaponBehavior : public Behaviour {
 public:
  // Scene fields.
  std::shared_ptr<WeaponData> data;
  // What a shot's ray sees: the world (0) and NPC parts (13) unless the scene says. Not
  // the NPCs' own layer (9): a soldier's walking capsule holds its whole body, so a ray
  // that saw it would never reach a body-part zone (no multiplier, no headshot).
  LayerMask hitMask = LayerMask::Of(0) | LayerMask::Of(13);
  // How far NPCs hear a shot, in multiples of their hearing range (0: silent; melee
  // swings are never heard).
  float noiseLoudness = 1.0f;

  // State, from the data at Awake; the game and the other kit parts read these.
  int weaponNumber = 0;
  float damage = 0, fireRate = 0.1f;
  FireMode fireMode = FireMode::Semi;
  int bulletsLeft = 0, bulletsPerClip = 0, bulletsToReload = 0, ammo = 0, maxAmmo = 0;
  bool haveWeapon = false, selectable = true, unarmed = false;
  bool canZoom = false, zoomIsBlock = false, haveZoomPanel = false, spawnShell = true;
  bool showZoomCrosshair = false;   // the crosshair stays while zoomed (the HUD reads it)
  float blockDefenseAmt = 0, blockCoverage = 0.5f;
  bool onlyBlockMelee = true, hitCancelsBlock = false;
  float meleeSwingDelay = 0, reloadTime = 0;
  float shootStartTime = -100.0f;   // game time of the last shot (or swing)
  float reloadStartTime = -100.0f;  // game time the last reload began
  bool shooting = false;            // a shot left in this frame
  bool reloading = false;
  bool lastReload = false;          // the reload running is the one that fills up
  bool meleeActive = false;         // a swing waits for its hit
  glm::vec3 weaponLookDirection{0, 0, 1};  // the shot direction, world
  int shotsFired = 0;               // all shots since the scene loaded
  // Set by the camera control's auto-fire for this frame: fire as if the trigger
  // were held.
  bool autoFireRequest = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

  // Copies the data into the state, once (Awake, or the inventory's Awake for
  // weapons whose objects have not been active yet).
  void Init();
  // Called by the inventory when a switch or an off-hand action takes the weapon
  // away: no shot, burst or swing carries on.
  void CancelPull();
  // Starts a reload if there is room in the magazine and reserve to fill it with;
  // a full magazine (or a magazine of 0) runs none. Returns whether one started.
  bool StartReload();
  // Shoots once now if the fire interval allows (used by fire input and auto-fire).
  bool TryFire();
  // The spread half-angle a shot would have now, degrees.
  float CurrentSpread() const;

 private:
  void Shoot();
  void CastShot(const glm::vec3& origin, const glm::vec3& dir, float range);
  void MeleeHit();
  void Kick();
  void Recover(float dt);
  void PlaySound(const std::shared_ptr<AudioClip>& clip);

  WeaponInventory* inventory_ = nullptr;
  AudioSource* audio_ = nullptr;
  int burstLeft_ = 0;
  bool initialised_ = false;
  float kickedX_ = 0, kickedY_ = 0;  // recoil this weapon has put into the look
};

}  // namespace fw
