/*
 * Ties the menu object's visibility to the component's enabled state, so Toggle only flips that
 * state and the time scale while OnEnable and OnDisable show or hide the object.
 */
#include "kit/menu/KitMenu.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"

namespace fw {

FW_COMPONENT(KitMenu);

void KitMenu::RegisterMethods(MethodTable& m) { m.Add("Toggle", &KitMenu::Toggle); }

void KitMenu::Awake() {
  if (startShown) return;
  set_enabled(false);
  if (menuRoot) menuRoot->SetActive(false);
}

void KitMenu::OnEnable() {
  if (menuRoot) menuRoot->SetActive(true);
}

void KitMenu::OnDisable() {
  if (menuRoot) menuRoot->SetActive(false);
}

void KitMenu::Toggle() {
  if (enabled()) {
    set_enabled(false);
    Time::set_timeScale(savedTimeScale_);
  } else {
    // A scale of 0 is not kept, as restoring it would leave time frozen after closing.
    savedTimeScale_ = Time::timeScale() > 0 ? Time::timeScale() : 1.0f;
    set_enabled(true);
    Time::set_timeScale(0);
  }
}

void KitMenu::Visit(Archive& a) {
  a("menuRoot", menuRoot);
  a("startShown", startShown);
}

}  // namespace fw
