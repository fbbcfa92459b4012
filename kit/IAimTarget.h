#pragma once
// IAimTarget: what the camera control's aim ray asks of an NPC it points at, for the
// crosshair colour and auto-fire. The NPC side of the kit implements it on the NPC's
// root; the camera control finds it with GetComponentInParent<IAimTarget>() from the
// body-part collider the ray hit. Faction 1 is the player's side.

namespace fw {

class IAimTarget {
 public:
  virtual ~IAimTarget() = default;
  virtual int Faction() const = 0;
  virtual bool IsDead() const = 0;
};

}  // namespace fw
