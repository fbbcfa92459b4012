#pragma once
// ButtonMessage: a scene's binding of a button to a method by name. On each click of
// the Button on its own object it sends `method` (SendMessage: every component of the
// target offering it, none needed) to `target`, or, when `target` is not set, to the
// first active object tagged `targetTag` at the time of the click. So a prefab whose
// buttons act on an object outside it (a HUD acting on the player) binds them by tag.
//
// The message carries no argument, or one bool or int (`argumentType`), which must be
// the method's argument type exactly (MethodTable).
//
// The listener is added when enabled and removed when disabled, with this component
// as owner: other listeners of the button are left alone, and a screen that replaces
// all listeners of the button also drops this one.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw::ui {

class Button;

class ButtonMessage : public Behaviour {
 public:
  enum class ArgumentType { None = 0, Bool = 1, Int = 2 };

  std::string method;
  Ref<GameObject> target;
  std::string targetTag;
  ArgumentType argumentType = ArgumentType::None;
  bool boolArgument = false;
  int intArgument = 0;

  // Sends the message now, as a click does; false when there is nothing to send to.
  bool Send() const;

  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  Ref<Button> button_;
};

}  // namespace fw::ui
