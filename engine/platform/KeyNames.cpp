/*
 * Converts between SDL keycodes and lower-case key names, with "unknown" standing for code 0.
 */
#include "engine/platform/KeyNames.h"

#include <cctype>

#include <SDL.h>

namespace fw {

std::string KeyNames::Name(int sdlKeycode) {
  const char* raw = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  std::string name = raw ? raw : "";
  if (name.empty()) return "unknown";
  for (char& c : name) {
    // Only ASCII bytes are lowered, which leaves multi-byte UTF-8 characters whole.
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

int KeyNames::FromName(std::string_view name) {
  if (name.empty() || name == "unknown") return 0;
  // The copy supplies the terminating null SDL needs.
  const std::string text(name);
  return static_cast<int>(SDL_GetKeyFromName(text.c_str()));
}

}  // namespace fw
