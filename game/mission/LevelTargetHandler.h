#pragma once
// LevelTargetHandler: the mission's briefing panel. Its play button hides the panel;
// showing it does not pause the mission (the countdown runs from the tracker's start).
//
// Lifecycle
//   OnEnable   adds PlayButtonClicked to `playButton`'s clicks.
//   OnDisable  removes every click handler of `playButton`.
//
// Scene fields: PlayerTargetWidgit (the panel object), playButton (a button on it);
// a scene without either does not load. The panel's texts and pictures are scene
// content. Main thread only.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class LevelTargetHandler : public fw::Behaviour {
 public:
  fw::Ref<fw::GameObject> PlayerTargetWidgit;
  fw::Ref<fw::ui::Button> playButton;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  SceneFieldProblem CheckSceneFields() const override;
  static void RegisterMethods(fw::MethodTable& m);

  // Hides the briefing panel.
  void PlayButtonClicked();
};
