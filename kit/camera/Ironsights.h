#pragma once
// Ironsights: aiming down the sights. On the player object; reads the player's
// IsZoomed() (the game decides when the player is zoomed) and the current weapon.
// Every frame it writes the mouse look's effective sensitivity: `sensitivity` × the
// weapon's zoomSensitivity while zoomed with a weapon that zooms (and is not a
// block), plain `sensitivity` otherwise; it eases the camera's field of view toward
// the weapon's zoomFov and the weapon object toward its sight position.
//
// `zoomMode` is read by the game: "hold" (zoom while held), "toggle" (a press zooms,
// the next unzooms) or "both" (a tap toggles, a hold zooms while held).
// `reloading` mirrors the current weapon's reload for the game's zoom rules.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class Camera;
class IKitPlayer;
class WeaponInventory;
struct MouseLookState;

class Ironsights : public Behaviour {
 public:
  std::string zoomMode = "both";
  float defaultFov = 60.0f;      // vertical field of view unzoomed, degrees
  float zoomSpeed = 10.0f;       // 1/seconds: how fast fov and weapon ease
  glm::vec3 sightOffset{0.0f, 0.06f, -0.05f};  // weapon object's local position while zoomed
  Ref<WeaponInventory> inventory;
  Ref<Camera> viewCamera;

  bool reloading = false;
  bool zoomedView = false;       // zoomed with a weapon that zooms, this frame
  float currentFov = 60.0f;

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

  // The sensitivity factor the look gets now (1 unzoomed).
  float ZoomFactor() const;

 private:
  IKitPlayer* player_ = nullptr;
  MouseLookState* look_ = nullptr;
  glm::vec3 hipPosition_{0.0f};
  bool hipKnown_ = false;
};

}  // namespace fw
