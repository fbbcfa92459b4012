#pragma once
// Input and window events from the platform backend (Window::PollEvents), as plain
// values for the input layer. Which fields are set depends on `type`; the others keep
// their defaults.
//
// Coordinates: `position` and `delta` are pixels of the drawable area (the same pixels
// the renderer and the UI use), origin at the top-left corner, y down.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace fw {

enum class PlatformEventType : std::uint8_t {
  Quit,           // the window was closed or the system asked the program to end
  WindowResized,  // width, height: new drawable size in pixels (after every change of
                  // the window's size, its fullscreen state or its display)
  FocusGained,
  FocusLost,
  AppWillEnterBackground,  // the system is about to send the app to the background (phones)
  AppDidEnterForeground,   // the app is back in front
  KeyDown,  // keycode, key, repeat, alt
  KeyUp,    // keycode, key, alt
  TextInput,  // text: UTF-8 typed by the user
  MouseButtonDown,  // button, clicks, position, fromTouch, pointerLocked
  MouseButtonUp,    // button, position, fromTouch
  MouseMotion,      // position, delta (also reported while the pointer is locked), fromTouch
  MouseWheel,       // wheel
  FingerDown,    // fingerId, position, normalized, pressure
  FingerMotion,  // fingerId, position, normalized, delta, normalizedDelta, pressure
  FingerUp,      // fingerId, position, normalized
  ControllerAdded,       // controller, controlName: the controller's name
  ControllerRemoved,     // controller
  ControllerAxis,        // controller, control, controlName, value
  ControllerButtonDown,  // controller, control, controlName
  ControllerButtonUp,    // controller, control, controlName
};

// Mouse buttons, in the numbering `button` uses.
enum MouseButton : int { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2, kMouseBack = 3, kMouseForward = 4 };

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::Quit;
  std::uint32_t timestampMs = 0;  // milliseconds since the platform started

  // WindowResized
  int width = 0;
  int height = 0;

  // KeyDown, KeyUp: the SDL keycode and its name (KeyNames::Name: "a", "space",
  // "left shift", "escape", "return", "up", "f1", "keypad 5", …).
  int keycode = 0;
  std::string key;
  bool repeat = false;  // key held down and repeating
  bool alt = false;     // an Alt key was held

  // TextInput
  std::string text;

  // Mouse and finger
  int button = 0;  // MouseButton
  int clicks = 0;  // 1 single, 2 double click, …
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 wheel{0.0f};  // steps; +y away from the user, +x to the right
  bool fromTouch = false;  // a mouse event the system made from a touch
  // MouseButtonDown: the window held the pointer locked (hidden, turning the view). Such
  // a press has no place the player can see: it is a game control, never a UI click.
  bool pointerLocked = false;

  // Fingers: one id per finger while it touches; normalized position 0..1 of the
  // window, origin top-left.
  std::int64_t fingerId = 0;
  glm::vec2 normalized{0.0f};
  glm::vec2 normalizedDelta{0.0f};
  float pressure = 0.0f;

  // Game controllers: `controller` identifies one controller while attached. Axis
  // values are −1..1 for sticks (+y down, as SDL reports) and 0..1 for triggers.
  // controlName is SDL's name: axes "leftx", "lefty", "rightx", "righty",
  // "lefttrigger", "righttrigger"; buttons "a", "b", "x", "y", "back", "guide",
  // "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup",
  // "dpdown", "dpleft", "dpright", …
  int controller = -1;
  int control = 0;  // SDL axis or button number
  std::string controlName;
  float value = 0.0f;
};

}  // namespace fw
