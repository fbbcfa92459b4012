/*
 * Forwards input reads and fed events to the InputService of whichever engine is current at the
 * moment of the call, and fills in PlatformEvents by hand for callers that have no window. No
 * state is kept here, so a change of the current engine shows in the very next read. The builders
 * only return an event; it has no effect until it is passed to Feed and the service takes it up in
 * BeginFrame.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/platform/KeyNames.h"

namespace fw {

InputService& Input::Service() { return Engine::Current().Service<InputService>(); }

void Input::Feed(const PlatformEvent& event) { Service().Feed(event); }

bool Input::GetKey(std::string_view name) { return Service().GetKey(name); }
bool Input::GetKeyDown(std::string_view name) { return Service().GetKeyDown(name); }
bool Input::GetKeyUp(std::string_view name) { return Service().GetKeyUp(name); }
bool Input::anyKey() { return Service().anyKey(); }
bool Input::anyKeyDown() { return Service().anyKeyDown(); }
const std::string& Input::inputString() { return Service().inputString(); }

bool Input::GetMouseButton(int button) { return Service().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Service().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Service().GetMouseButtonUp(button); }
glm::vec2 Input::mousePosition() { return Service().mousePosition(); }
glm::vec2 Input::mouseDelta() { return Service().mouseDelta(); }
glm::vec2 Input::mouseScrollDelta() { return Service().mouseScrollDelta(); }

int Input::touchCount() { return static_cast<int>(Service().touches().size()); }
// A negative index turns into a huge size_t, so at() throws std::out_of_range for it just as for
// an index past the end. The reference points into the service's own list, which BeginFrame
// changes; copy the Touch to keep it longer.
const Touch& Input::GetTouch(int index) { return Service().touches().at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return Service().touches(); }

float Input::GetGamepadAxis(std::string_view name, int controller) {
  return Service().GetGamepadAxis(name, controller);
}
bool Input::GetGamepadButton(std::string_view name, int controller) {
  return Service().GetGamepadButton(name, controller);
}
bool Input::GetGamepadButtonDown(std::string_view name, int controller) {
  return Service().GetGamepadButtonDown(name, controller);
}
bool Input::GetGamepadButtonUp(std::string_view name, int controller) {
  return Service().GetGamepadButtonUp(name, controller);
}
std::vector<int> Input::Gamepads() { return Service().Gamepads(); }

PlatformEvent Input::MakeKey(std::string_view name, bool down) {
  PlatformEvent e;
  e.type = down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
  // InputService goes by this text, lower-cased, and falls back on the keycode only when it is
  // empty.
  e.key = std::string(name);
  e.keycode = KeyNames::FromName(name);
  return e;
}

PlatformEvent Input::MakeMouseButton(int button, bool down, glm::vec2 position) {
  PlatformEvent e;
  e.type = down ? PlatformEventType::MouseButtonDown : PlatformEventType::MouseButtonUp;
  e.button = button;
  e.clicks = 1;
  e.position = position;
  return e;
}

PlatformEvent Input::MakeMouseMotion(glm::vec2 position, glm::vec2 delta) {
  PlatformEvent e;
  e.type = PlatformEventType::MouseMotion;
  e.position = position;
  e.delta = delta;
  return e;
}

PlatformEvent Input::MakeMouseWheel(glm::vec2 steps) {
  PlatformEvent e;
  e.type = PlatformEventType::MouseWheel;
  e.wheel = steps;
  return e;
}

PlatformEvent Input::MakeFinger(PlatformEventType type, std::int64_t fingerId, glm::vec2 position, glm::vec2 screen) {
  PlatformEvent e;
  e.type = type;
  e.fingerId = fingerId;
  e.position = position;
  // A lifted finger reports no pressure, the other phases full pressure.
  e.pressure = type == PlatformEventType::FingerUp ? 0.0f : 1.0f;
  // Skipped for the default zero screen, which would mean dividing by zero. Position (480, 270) on
  // a 1920 by 1080 screen gives (0.25, 0.25).
  if (screen.x > 0 && screen.y > 0) e.normalized = position / screen;
  return e;
}

PlatformEvent Input::MakeGamepadAxis(int controller, std::string_view axis, float value) {
  PlatformEvent e;
  e.type = PlatformEventType::ControllerAxis;
  e.controller = controller;
  // Kept in the caller's case: InputService compares controller names exactly, unlike key names.
  e.controlName = std::string(axis);
  e.value = value;
  return e;
}

PlatformEvent Input::MakeGamepadButton(int controller, std::string_view button, bool down) {
  PlatformEvent e;
  e.type = down ? PlatformEventType::ControllerButtonDown : PlatformEventType::ControllerButtonUp;
  e.controller = controller;
  e.controlName = std::string(button);
  return e;
}

PlatformEvent Input::MakeFocusLost() {
  PlatformEvent e;
  e.type = PlatformEventType::FocusLost;
  return e;
}

}  // namespace fw
