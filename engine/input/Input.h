#pragma once
// Input: the static facade over the current engine's InputService (see there for the
// frame rule: events fed now are seen from the next frame on, one edge per key per
// frame).
//
//   fw::Input::Feed(event);                  // the window loop, tests and bots alike
//   if (fw::Input::GetKeyDown("space")) Jump();
//   glm::vec2 look = fw::Input::mouseDelta();
//
// The Make… functions build the platform events a window would produce, for tests
// and bots; they go through Feed like real ones. Positions are pixels of the drawable
// area, origin top-left, y down. Every call needs a current engine; main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Touch.h"
#include "engine/platform/PlatformEvent.h"

namespace fw {

class InputService;

class Input {
 public:
  static InputService& Service();

  // Queues a platform event for the next frame.
  static void Feed(const PlatformEvent& event);

  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();
  static const std::string& inputString();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  static glm::vec2 mouseDelta();
  static glm::vec2 mouseScrollDelta();

  static int touchCount();
  // The touch at `index` (0 ≤ index < touchCount()), in the order fingers went down.
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches();

  static float GetGamepadAxis(std::string_view name, int controller = -1);
  static bool GetGamepadButton(std::string_view name, int controller = -1);
  static bool GetGamepadButtonDown(std::string_view name, int controller = -1);
  static bool GetGamepadButtonUp(std::string_view name, int controller = -1);
  static std::vector<int> Gamepads();

  // Event builders ---------------------------------------------------------------
  // A key by name ("w", "space", "left shift").
  static PlatformEvent MakeKey(std::string_view name, bool down);
  static PlatformEvent MakeMouseButton(int button, bool down, glm::vec2 position);
  static PlatformEvent MakeMouseMotion(glm::vec2 position, glm::vec2 delta);
  static PlatformEvent MakeMouseWheel(glm::vec2 steps);
  // type is FingerDown, FingerMotion or FingerUp; `screen` (pixels) fills the
  // normalised position when given.
  static PlatformEvent MakeFinger(PlatformEventType type, std::int64_t fingerId, glm::vec2 position,
                                  glm::vec2 screen = {0.0f, 0.0f});
  static PlatformEvent MakeGamepadAxis(int controller, std::string_view axis, float value);
  static PlatformEvent MakeGamepadButton(int controller, std::string_view button, bool down);
  static PlatformEvent MakeFocusLost();
};

}  // namespace fw
