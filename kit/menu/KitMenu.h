#pragma once
// KitMenu: the small in-mission menu (resume, restart, quit to the menu scene).
// Enabling the component shows `menuRoot`, disabling hides it; the game's player
// toggles it on the "Main Menu" control and handles the time scale itself. Toggle()
// is the whole toggle for scenes without the game's player: it flips the menu and
// freezes the time scale while it is shown (restoring the scale it found).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class KitMenu : public Behaviour {
 public:
  Ref<GameObject> menuRoot;
  bool startShown = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;
  static void RegisterMethods(MethodTable& m);

  void Toggle();

 private:
  float savedTimeScale_ = 1.0f;
};

}  // namespace fw
