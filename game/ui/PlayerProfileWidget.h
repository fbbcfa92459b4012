#pragma once
// PlayerProfileWidget: the profile screen — lifetime kills and headshots and the
// weapons owned (ProfileWeaponComponent icons placed in the scene).
//
// Lifecycle
//   Awake      `Instance` if none is alive.
//   OnEnable   replaces the click handlers of BackButton with the back action.
//   OnDisable  removes them.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PlayerProfileWidget : public fw::Behaviour {
 public:
  static fw::Ref<PlayerProfileWidget> Instance;

  // Scene data.
  fw::Ref<fw::GameObject> playerProfileWidget;  // the screen's root
  fw::Ref<fw::ui::Button> BackButton;
  fw::Ref<fw::ui::Text> headshotsStats;
  fw::Ref<fw::ui::Text> killsStats;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Shows the top bar and the screen, Refresh().
  void Show();
  void Hide();
  // "HeadshotKills" and "TotalKills" (default 0) as decimal numbers.
  void Refresh();
  // Hide() (no sound).
  void BackButtonClickHandler();
};
