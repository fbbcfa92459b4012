#pragma once
// TouchControls: virtual buttons and axes by name, merged from the keyboard, the mouse
// and game controllers (the input devices of engine/input, through InputBindings) and
// from the on-screen touch controls (TouchButton, TouchStick, TouchLookArea, or any
// code that writes a control).
//
//   if (TouchControls::GetButtonDown("Jump")) ...
//   float look = TouchControls::GetAxisRaw("Mouse X");
//
// Every frame, in the engine's input phase after the input devices took the frame's
// events and the UI ran its pointer handlers (so a touch on an on-screen control
// counts in the frame it arrives), the state of each name is worked out once:
//   held      any source holds it (a tap shorter than a frame holds it for one frame)
//             a mouse button counts only when its press did not go to the UI (it
//             landed on empty screen, or the pointer was locked): a click on a HUD
//             button is not also a shot (ui::UiService::TakesMouseButton)
//   down      held now and not in the previous frame: true in the first frame only
//   up        held in the previous frame and not now: true in one frame only
//   raw axis  the value of the largest magnitude among its sources; a held key or
//             button gives +1 (negative ones −1); look units for mouse and drags
//   axis      the raw axis smoothed as the bindings say (time: unscaled seconds)
// Reading is cheap (one hash lookup) and may happen any number of times per frame; all
// readers of a frame see the same values. A name no binding or writer knows reads
// released and 0, with one warning per name.
//
// The facade functions use the current engine's service and read released / 0 while no
// engine is current. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineService.h"
#include "packages/touch_controls/InputBindings.h"

namespace fw {

class InputService;

class TouchControls : public EngineService {
 public:
  // Loads InputBindings::kAssetPath (the built-in bindings when it is broken) and reads
  // the devices once. Needs a current engine (the one Engine::Service makes it for).
  // The program makes it at start (TouchControls::Instance()) and sets the hooks.
  TouchControls();
  ~TouchControls() override;

  // Facade ---------------------------------------------------------------------------
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  // Pointer lock (the cursor hides and stays put; mouse motion keeps arriving) and
  // cursor visibility, passed on to the hooks the program sets. Remembered either way.
  static void SetPointerLock(bool locked);
  static void SetCursorVisible(bool visible);
  // The current engine's service (made on first use).
  static TouchControls& Instance();

  // The same reads on this service.
  bool Held(std::string_view name) const;
  bool Pressed(std::string_view name) const;
  bool Released(std::string_view name) const;
  float Axis(std::string_view name) const;
  float AxisRaw(std::string_view name) const;
  // True when a binding or a writer knows the name.
  bool Knows(std::string_view name) const;

  // Program setup --------------------------------------------------------------------
  // Hooks for the window; called at once with each request. Empty hooks are fine
  // (headless runs).
  void SetPointerLockHook(std::function<void(bool locked)> hook) { pointerLockHook_ = std::move(hook); }
  void SetCursorVisibleHook(std::function<void(bool visible)> hook) { cursorVisibleHook_ = std::move(hook); }
  void RequestPointerLock(bool locked);
  void RequestCursorVisible(bool visible);
  bool pointerLocked() const { return pointerLocked_; }
  bool cursorVisible() const { return cursorVisible_; }

  // Replaces the bindings (from the next frame on). Writers' names stay known.
  void SetBindings(InputBindings bindings);
  const InputBindings& bindings() const { return bindings_; }

  // Writers (on-screen controls, tests, bots) ------------------------------------------
  // `owner` tells the writers of one name apart (usually the writing component); the
  // values count from the next frame's evaluation on and stay until changed.
  void SetButton(const void* owner, std::string_view name, bool held);
  void SetAxis(const void* owner, std::string_view name, float value);
  // Adds to a per-frame amount (drags): counts in the next evaluation only, then 0.
  void AddAxisDelta(std::string_view name, float delta);
  // Drops everything `owner` wrote (call when the control is disabled).
  void ReleaseAll(const void* owner);
  // Makes a name known before anything writes it (an on-screen control whose name no
  // binding has), so reading it does not warn.
  void Declare(std::string_view name);

  // EngineService: evaluates every name once per frame, after the other input services.
  void BeginFrame() override;
  int Order() const override { return ServiceOrder::kTouchControls; }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Control {
    const ControlBinding* binding = nullptr;  // into bindings_; null for writer-only names
    bool held = false, down = false, up = false;
    float raw = 0.0f, smoothed = 0.0f;
    // Writers.
    std::vector<std::pair<const void*, bool>> buttons;
    std::vector<std::pair<const void*, float>> axes;
    bool pressLatched = false;  // a writer pressed since the last evaluation
    bool declared = false;
    float delta = 0.0f;
  };

  Control& Touch(std::string_view name);
  const Control* Read(std::string_view name) const;
  void Evaluate(Control& c, float dt) const;
  void Rebind();

  InputBindings bindings_;
  std::unordered_map<std::string, Control, NameHash, std::equal_to<>> controls_;
  mutable std::unordered_set<std::string, NameHash, std::equal_to<>> warned_;
  InputService* devices_ = nullptr;  // the engine's, made with this service
  std::function<void(bool)> pointerLockHook_, cursorVisibleHook_;
  bool pointerLocked_ = false, cursorVisible_ = true;
};

}  // namespace fw
