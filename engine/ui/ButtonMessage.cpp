/*
 * Subscribes Send() to the click event of the button on the same object while enabled, and turns a
 * click into a SendMessage call with the configured argument.
 */
#include "engine/ui/ButtonMessage.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace fw::ui {

FW_COMPONENT(ButtonMessage);

bool ButtonMessage::Send() const {
  if (method.empty()) return false;
  GameObject* to = target.Get();
  // The tag is tried only when the direct reference gives no object.
  if (!to && !targetTag.empty()) to = GameObject::FindWithTag(targetTag);
  if (!to) return false;
  switch (argumentType) {
    case ArgumentType::None: to->SendMessage(method); break;
    case ArgumentType::Bool: to->SendMessage(method, boolArgument); break;
    case ArgumentType::Int: to->SendMessage(method, intArgument); break;
  }
  // True means a target was found, not that one of its components offers the method.
  return true;
}

void ButtonMessage::OnEnable() {
  // Remembered so that OnDisable unsubscribes from the same button; without a Button nothing is
  // subscribed.
  button_ = gameObject()->GetComponent<Button>();
  if (Button* b = button_.Get()) b->onClick.AddListener(this, [this] { Send(); });
}

void ButtonMessage::OnDisable() {
  if (Button* b = button_.Get()) b->onClick.RemoveListener(this);
  button_ = nullptr;
}

void ButtonMessage::Visit(Archive& a) {
  a("method", method);
  a("target", target);
  a("targetTag", targetTag);
  a("argumentType", argumentType);
  a("boolArgument", boolArgument);
  a("intArgument", intArgument);
}

}  // namespace fw::ui
