#pragma once
// CameraControl: on the camera. First or third person (`thirdPerson`: the camera
// turns the look's object, the player's head, to the look's `viewRotation` with the
// kicks on top, and backs off behind it by `zoomDistance`, pulled in where a wall is
// in the way, so it orbits the head as the player looks around; the heading and pitch
// are the look's, so toggling back keeps them), the aim ray, camera kicks and shakes
// (through the mouse look's kickX and kickY), and the way to the player.
//
// The aim ray: each frame a ray of up to `aimRange` (800) metres along the camera's
// forward through `aimMask`. `aimOnEnemy` is set when it hits a collider tagged
// "Flesh" or "gun" under an NPC (IAimTarget) that is not of faction 1 and not dead;
// without an IAimTarget an NPC brain's faction decides, taken as alive. The crosshair
// reads it for its colour. "Toggle Camera" (toggleCameraDown) switches first and
// third person. Auto-fire: while the settings key
// "AutoFire" is 1 and the player's IsAutoFireOn(), the current weapon fires in every
// frame with `aimOnEnemy`.
//
// `playerObject` is the player (its KitInput and IKitPlayer are reached from it);
// `weaponObject` the object with the weapon inventory. Runs with the cameras, after
// movement and weapons.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace fw {

class WeaponInventory;
struct MouseLookState;
struct KitInput;

class CameraControl : public Behaviour {
 public:
  Ref<GameObject> playerObject;
  Ref<GameObject> weaponObject;
  float aimRange = 800.0f;
  LayerMask aimMask = LayerMask::Of(0) | LayerMask::Of(9) | LayerMask::Of(13);
  bool thirdPerson = false;
  float zoomDistance = 2.5f;     // third-person distance behind the head, m
  float currentDistance = 0.0f;  // the distance used this frame (0 first person)
  bool rotating = false;         // turning the view by itself (none in first person)
  float shakeDecay = 4.0f;       // 1/seconds

  bool aimHit = false;           // the aim ray hit something
  bool aimOnEnemy = false;
  glm::vec3 aimPoint{0.0f};
  float aimDistance = 0.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Visit(Archive& a) override;

  // A kick of the view: pitch up and yaw by degrees, decaying; a shake of `amount`
  // degrees (explosions near the player).
  void Kick(float pitch, float yaw);
  // While enabled, blasts near the main camera shake it (Explosion::OnShake).
  void Shake(float amount);
  glm::vec3 kickAngles() const { return kick_; }
  float shakeAmount() const { return shake_; }

  // The level's camera control, for start-up lookups of the player.
  static CameraControl* Main();

 private:
  void Aim();
  WeaponInventory* inventory_ = nullptr;
  glm::vec3 kick_{0.0f};
  float shake_ = 0.0f;
  glm::vec3 localRest_{0.0f};
  MouseLookState* look_ = nullptr;
  Transform* lookTransform_ = nullptr;  // the object look_ is on
  KitInput* input_ = nullptr;
};

}  // namespace fw
