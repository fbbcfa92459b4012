#pragma once
// CustomCharacterController: the mission's pickup hub, one per mission scene. It keeps
// the mission's counts: `totalCoinsPickedUp` (coins taken, turned into the coin bonus)
// and `totalEnemiesKilled` (NPC deaths, written by CharacterDamage, which drops a
// reward at every third ragdoll death). A mission scene brings a fresh hub, so both
// count per mission.
//
// When created (Awake): if another live hub already exists this object destroys
// itself; otherwise it becomes `instance`. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomCharacterController : public fw::Behaviour {
 public:
  static fw::Ref<CustomCharacterController> instance;

  int totalCoinsPickedUp = 0;
  int totalEnemiesKilled = 0;

  void Awake() override;
  void Visit(fw::Archive& a) override;
};
