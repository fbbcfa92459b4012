/*
 * Turns named holds into either fed key events or writes to TouchControls, and remembers in held_
 * which way was used so that the release matches the press. Holds and axes take effect when
 * TouchControls evaluates the next frame, while Click goes through UiService at once. Writes carry
 * this object's address as their owner, which lets ReleaseAll find them.
 */
#include "packages/touch_controls/ControlDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

ControlDriver::~ControlDriver() { ReleaseAll(); }

bool ControlDriver::Hold(const std::string& name) {
  TouchControls& controls = TouchControls::Instance();
  if (!controls.Knows(name)) return false;
  if (held_.count(name)) return true;
  const ControlBinding* binding = controls.bindings().Find(name);
  std::string key;
  // With the built-in bindings "Jump" feeds the space key, while "Fire" has just a mouse button
  // and goes to the writer with an empty key.
  if (binding && !binding->keys.empty()) {
    key = binding->keys.front();
    Input::Feed(Input::MakeKey(key, true));
  } else {
    controls.SetButton(this, name, true);
  }
  // Keeping the key lets Release lift the same one after a change of bindings.
  held_[name] = key;
  return true;
}

bool ControlDriver::Release(const std::string& name) {
  auto it = held_.find(name);
  if (it == held_.end()) return false;
  if (!it->second.empty()) {
    Input::Feed(Input::MakeKey(it->second, false));
  } else {
    TouchControls::Instance().SetButton(this, name, false);
  }
  // Erased last, because ReleaseAll passes a reference to this entry's own key.
  held_.erase(it);
  return true;
}

void ControlDriver::SetAxis(const std::string& name, float value) {
  TouchControls& controls = TouchControls::Instance();
  if (!controls.Knows(name)) controls.Declare(name);
  controls.SetAxis(this, name, value);
}

void ControlDriver::ReleaseAll() {
  if (!Engine::HasCurrent()) {
    held_.clear();
    return;
  }
  while (!held_.empty()) Release(held_.begin()->first);
  TouchControls::Instance().ReleaseAll(this);
}

ControlDriver::ClickResult ControlDriver::Click(const std::string& path, std::string* covering, float frameSeconds) {
  return Click(GameObject::Find(path), covering, frameSeconds);
}

ControlDriver::ClickResult ControlDriver::Click(GameObject* element, std::string* covering, float frameSeconds) {
  if (!element || !element->activeInHierarchy()) return ClickResult::Missing;
  // Filled for a successful click too; a Missing result leaves it untouched.
  if (covering) {
    // What lies at the centre before the press changes anything.
    covering->clear();
    const ui::UiPlacement placed =
        ui::UiLayout::Resolve(element, glm::vec2(ui::UiService::ScreenSize()), ui::UiService::SafeArea());
    const glm::vec2 centre(placed.rect.x + placed.rect.width * 0.5f, placed.rect.y + placed.rect.height * 0.5f);
    if (GameObject* hit = ui::UiService::Raycast(centre)) *covering = hit->Path();
  }
  return ui::UiService::Click(element, frameSeconds) ? ClickResult::Clicked : ClickResult::Blocked;
}

}  // namespace fw
