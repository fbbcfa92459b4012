#pragma once
// InfoPanelWidget: the game's one modal message box: a title and up to two buttons.
//
//   InfoPanelWidget::Instance->Show("You do not have enough coins", "OK",
//                                   [] { InfoPanelWidget::Instance->Hide(); }, "", nullptr);
//
// Lifecycle: the first instance publishes itself in `Instance` when created (Awake);
// a later copy (a reloaded menu scene) destroys its object. Either way the object is
// kept across scene loads, so it must be a root object.
// Main thread only.
#include <functional>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class InfoPanelWidget : public fw::Behaviour {
 public:
  static fw::Ref<InfoPanelWidget> Instance;

  // Scene data.
  fw::Ref<fw::GameObject> infoPanelWidget;  // the panel's root, shown by Show
  fw::Ref<fw::ui::Text> titleText;
  fw::Ref<fw::ui::Text> YesButtonText;
  fw::Ref<fw::ui::Text> NoButtonText;
  fw::Ref<fw::ui::Button> YesButton;
  fw::Ref<fw::ui::Button> NoButton;

  void Awake() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Sets the title, replaces both buttons' click handlers, and opens the panel. A
  // button is shown exactly when its action is given; its click plays ButtonClick and
  // runs the action (which must close the panel itself if it should: pass Hide).
  // With no action at all the panel shows no button.
  void Show(const std::string& Title, const std::string& yesButtonName, std::function<void()> success,
            const std::string& noButtonName, std::function<void()> failure);
  void Hide();
};
