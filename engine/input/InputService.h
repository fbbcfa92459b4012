#pragma once
// InputService: the input devices' state for the current frame (keyboard, mouse,
// fingers, game controllers), fed from platform events. Game code reads it through
// the static facade Input (Input.h); this class is its per-engine storage.
//
// Frame rule: events fed between two frames (Feed) are applied at the start of the
// next frame (BeginFrame, before everything else), so a whole frame sees one state:
//   GetKeyDown  true only in the frame the key went down,
//   GetKey      true from that frame until the frame it is released (exclusive),
//   GetKeyUp    true only in the frame it was released.
// Each key, mouse button, finger and controller button changes at most once per
// frame: a press and release that arrive together (a quick tap, an injected click)
// give the press this frame and the release the next one, so every press is seen
// held for at least one frame. Later events of the same key wait with it.
//
// Mouse events the system made from touches (fromTouch) are ignored: fingers arrive
// as their own events. Losing the window focus releases every key and button and
// cancels every touch. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/EngineService.h"
#include "engine/input/Touch.h"
#include "engine/platform/PlatformEvent.h"

namespace fw {

class InputService final : public EngineService {
 public:
  // Runs before every other service of the input phase.
  static constexpr int kOrder = ServiceOrder::kInput;
  static constexpr int kMouseButtons = 5;

  // Queues an event for the next frame. Window events (quit, resize, focus gained)
  // are accepted and ignored, except focus lost (see above).
  void Feed(const PlatformEvent& event);
  // Events queued and not yet applied (including ones held over from this frame).
  std::size_t PendingCount() const { return queue_.size() + carry_.size(); }

  void BeginFrame() override;
  int Order() const override { return kOrder; }

  // Keyboard: names as KeyNames gives them ("w", "space", "left shift"); any case.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool anyKey() const;
  bool anyKeyDown() const;
  // UTF-8 text typed this frame.
  const std::string& inputString() const { return text_; }

  // Mouse: button numbers as MouseButton (0 left, 1 right, 2 middle, 3, 4); others false.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Where that button last went down, pixels.
  glm::vec2 MousePressPosition(int button) const;
  // Whether that button last went down while the window held the pointer locked
  // (PlatformEvent::pointerLocked): the UI leaves such a press alone.
  bool MousePressLocked(int button) const;
  glm::vec2 mousePosition() const { return mousePosition_; }
  // Sum of the motion deltas of this frame (also while the pointer is locked).
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  // Wheel steps this frame; +y away from the user.
  glm::vec2 mouseScrollDelta() const { return wheel_; }

  // Fingers touching this frame (and those lifted this frame), in the order they
  // went down.
  const std::vector<Touch>& touches() const { return touches_; }
  // Null when no touch has that id this frame.
  const Touch* FindTouch(std::int64_t fingerId) const;

  // Game controllers, by the `controller` id of their events. Axis and button names
  // are SDL's ("leftx", "righttrigger", "a", "start", "dpup"). `controller` −1 asks
  // all: the axis value of largest magnitude, any button.
  float GetGamepadAxis(std::string_view name, int controller = -1) const;
  bool GetGamepadButton(std::string_view name, int controller = -1) const;
  bool GetGamepadButtonDown(std::string_view name, int controller = -1) const;
  bool GetGamepadButtonUp(std::string_view name, int controller = -1) const;
  // Ids of the attached controllers, ascending.
  std::vector<int> Gamepads() const;
  // The name given when the controller was added; "" when unknown.
  std::string GamepadName(int controller) const;

 private:
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct Gamepad {
    std::string name;
    bool connected = true;
    std::unordered_map<std::string, float> axes;
    std::unordered_map<std::string, ButtonState> buttons;
  };

  // The key, button or finger an event changes ("" for none): one edge per frame each.
  static std::string Channel(const PlatformEvent& e);
  static bool IsEdge(const PlatformEvent& e);
  void Apply(const PlatformEvent& e);
  void ReleaseEverything();
  static void Press(ButtonState& b);
  static void Release(ButtonState& b);
  Touch* FindTouchMutable(std::int64_t fingerId);
  template <class F>
  bool AnyGamepad(int controller, F&& f) const;

  std::vector<PlatformEvent> queue_;
  std::vector<PlatformEvent> carry_;  // held over to the next frame
  std::uint64_t lastFrame_ = 0;

  std::unordered_map<std::string, ButtonState> keys_;
  std::string text_;
  std::array<ButtonState, kMouseButtons> mouse_{};
  std::array<glm::vec2, kMouseButtons> mousePress_{};
  std::array<bool, kMouseButtons> mousePressLocked_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  glm::vec2 wheel_{0.0f};
  std::vector<Touch> touches_;
  std::map<int, Gamepad> gamepads_;
};

}  // namespace fw
