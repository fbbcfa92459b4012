#pragma once
// Names of keyboard keys, from SDL keycodes: lower-case, words separated by spaces
// ("a", "1", "space", "return", "escape", "tab", "backspace", "left shift",
// "right ctrl", "left alt", "up", "down", "left", "right", "f1", "keypad 5").
// Needs no initialised SDL subsystem.
#include <string>
#include <string_view>

namespace fw {

class KeyNames {
 public:
  // Name of an SDL keycode; "unknown" when SDL has none.
  static std::string Name(int sdlKeycode);
  // The SDL keycode of a name (any case, as Name returns it); 0 when unknown.
  static int FromName(std::string_view name);
};

}  // namespace fw
