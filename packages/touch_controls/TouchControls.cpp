/*
 * Merges input devices and on-screen writers into one state per named control. Writers leave their
 * holds, values and deltas in a Control between frames; BeginFrame then runs Evaluate on each
 * control, which combines them with the bound devices and sets the held, down, up and axis values
 * that the getters return until the next frame. A Control points into bindings_, so replacing the
 * bindings has to be followed by Rebind. Without an engine the static getters read as released and
 * 0.
 */
#include "packages/touch_controls/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/input/InputService.h"
#include "engine/ui/UiService.h"

namespace fw {
namespace {

// Lands exactly on the target when it is within one step: 0.98 toward 1 with step 0.05 gives 1,
// not 1.03. An infinite step jumps there at once.
float MoveTowards(float value, float target, float step) {
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

}  // namespace

TouchControls::TouchControls()
    : bindings_(InputBindings::LoadOrDefaults(InputBindings::kAssetPath)),
      // Made now, not during a frame phase: a service added while a phase runs would
      // shift this one and run it twice in that phase.
      devices_(&Engine::Current().Service<InputService>()) {
  // Has to come before the evaluation, which reads the devices through the binding pointers set
  // here. With a time of 0 a smoothed axis still starts at 0.
  Rebind();
  // Made during a frame (first read from a component): that frame sees the devices too.
  for (auto& [name, c] : controls_) Evaluate(c, 0.0f);
}

TouchControls::~TouchControls() = default;

// Facade ----------------------------------------------------------------------------

TouchControls& TouchControls::Instance() { return Engine::Current().Service<TouchControls>(); }

bool TouchControls::GetButton(std::string_view name) { return Engine::HasCurrent() && Instance().Held(name); }
bool TouchControls::GetButtonDown(std::string_view name) { return Engine::HasCurrent() && Instance().Pressed(name); }
bool TouchControls::GetButtonUp(std::string_view name) { return Engine::HasCurrent() && Instance().Released(name); }
float TouchControls::GetAxis(std::string_view name) { return Engine::HasCurrent() ? Instance().Axis(name) : 0.0f; }
float TouchControls::GetAxisRaw(std::string_view name) {
  return Engine::HasCurrent() ? Instance().AxisRaw(name) : 0.0f;
}

void TouchControls::SetPointerLock(bool locked) {
  if (Engine::HasCurrent()) Instance().RequestPointerLock(locked);
}

void TouchControls::SetCursorVisible(bool visible) {
  if (Engine::HasCurrent()) Instance().RequestCursorVisible(visible);
}

// Reads -----------------------------------------------------------------------------

const TouchControls::Control* TouchControls::Read(std::string_view name) const {
  auto it = controls_.find(name);
  if (it != controls_.end()) return &it->second;
  // One warning per name, as callers may ask every frame; the getters turn null into false or 0.
  if (warned_.find(name) == warned_.end()) {
    warned_.emplace(name);
    Log::Warning("Touch controls: nothing is bound to \"" + std::string(name) + "\"; it reads as released and 0");
  }
  return nullptr;
}

bool TouchControls::Held(std::string_view name) const {
  const Control* c = Read(name);
  return c && c->held;
}

bool TouchControls::Pressed(std::string_view name) const {
  const Control* c = Read(name);
  return c && c->down;
}

bool TouchControls::Released(std::string_view name) const {
  const Control* c = Read(name);
  return c && c->up;
}

float TouchControls::Axis(std::string_view name) const {
  const Control* c = Read(name);
  return c ? c->smoothed : 0.0f;
}

float TouchControls::AxisRaw(std::string_view name) const {
  const Control* c = Read(name);
  return c ? c->raw : 0.0f;
}

bool TouchControls::Knows(std::string_view name) const { return controls_.find(name) != controls_.end(); }

// Setup -----------------------------------------------------------------------------

void TouchControls::RequestPointerLock(bool locked) {
  pointerLocked_ = locked;
  if (pointerLockHook_) pointerLockHook_(locked);
}

void TouchControls::RequestCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (cursorVisibleHook_) cursorVisibleHook_(visible);
}

void TouchControls::SetBindings(InputBindings bindings) {
  // The old bindings are destroyed here, which leaves the controls' pointers dangling until Rebind
  // has run.
  bindings_ = std::move(bindings);
  Rebind();
}

void TouchControls::Rebind() {
  for (auto it = controls_.begin(); it != controls_.end();) {
    Control& c = it->second;
    c.binding = nullptr;
    // A control that is still held or has a value left stays although unbound, so the next
    // evaluation can report its release.
    if (!c.declared && c.buttons.empty() && c.axes.empty() && !c.held && c.raw == 0.0f && c.delta == 0.0f)
      it = controls_.erase(it);
    else
      ++it;
  }
  for (const ControlBinding& b : bindings_.controls()) Touch(b.name).binding = &b;
}

// Writers ---------------------------------------------------------------------------

TouchControls::Control& TouchControls::Touch(std::string_view name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) it = controls_.emplace(std::string(name), Control{}).first;
  return it->second;
}

// One entry per owner, so two buttons on the same control keep it held until both let go. The
// owner is just an address to compare and is not dereferenced.
void TouchControls::SetButton(const void* owner, std::string_view name, bool held) {
  Control& c = Touch(name);
  auto it = std::find_if(c.buttons.begin(), c.buttons.end(), [owner](const auto& p) { return p.first == owner; });
  if (held) {
    if (it == c.buttons.end()) {
      c.buttons.emplace_back(owner, true);
      // The latch keeps a press that is released again before the next evaluation: that frame
      // still counts as held, and the one after shows the release.
      c.pressLatched = true;
    }
  } else if (it != c.buttons.end()) {
    c.buttons.erase(it);
  }
}

void TouchControls::SetAxis(const void* owner, std::string_view name, float value) {
  Control& c = Touch(name);
  auto it = std::find_if(c.axes.begin(), c.axes.end(), [owner](const auto& p) { return p.first == owner; });
  if (value == 0.0f) {
    if (it != c.axes.end()) c.axes.erase(it);
  } else if (it == c.axes.end()) {
    c.axes.emplace_back(owner, value);
  } else {
    it->second = value;
  }
}

// Sums up until the next evaluation, which uses the total and clears it: 3 and then 2 count as 5.
void TouchControls::AddAxisDelta(std::string_view name, float delta) { Touch(name).delta += delta; }

void TouchControls::Declare(std::string_view name) { Touch(name).declared = true; }

void TouchControls::ReleaseAll(const void* owner) {
  for (auto& [name, c] : controls_) {
    std::erase_if(c.buttons, [owner](const auto& p) { return p.first == owner; });
    std::erase_if(c.axes, [owner](const auto& p) { return p.first == owner; });
  }
}

// Evaluation ------------------------------------------------------------------------

void TouchControls::BeginFrame() {
  // Runs before the engine advances time: the unscaled frame length still is that of
  // the previous frame, which is the time since the previous evaluation.
  const float dt = Time::unscaledDeltaTime();
  for (auto& [name, c] : controls_) Evaluate(c, dt);
}

// Meant to run once per frame: it compares with the previous held state and uses up the latch and
// the delta.
void TouchControls::Evaluate(Control& c, float dt) const {
  bool positive = c.pressLatched, negative = false;
  float analog = 0.0f;
  auto take = [&analog](float v) {
    // The strongest value wins instead of a sum, with its sign kept: 0.3 and -0.8 give -0.8, and a
    // tie keeps the first.
    if (std::fabs(v) > std::fabs(analog)) analog = v;
  };
  for (const auto& [owner, held] : c.buttons) positive = positive || held;
  for (const auto& [owner, value] : c.axes) take(value);
  take(c.delta);

  if (const ControlBinding* b = c.binding) {
    // The input devices hold every press for at least one frame, so held is enough.
    const InputService& d = *devices_;
    for (const std::string& k : b->keys) positive = positive || d.GetKey(k);
    for (const std::string& k : b->negativeKeys) negative = negative || d.GetKey(k);
    for (const std::string& m : b->mouseButtons) {
      const int button = InputBindings::MouseButtonFromName(m);
      // A click on the UI is the UI's alone: a HUD button pressed with the mouse is not
      // also a shot. A press on empty screen, or with the pointer locked, still counts.
      positive = positive || (d.GetMouseButton(button) && !ui::UiService::TakesMouseButton(button));
    }
    for (const std::string& p : b->padButtons) positive = positive || d.GetGamepadButton(p);
    for (const std::string& p : b->negativePadButtons) negative = negative || d.GetGamepadButton(p);
    for (const AxisInput& a : b->padAxes) take(d.GetGamepadAxis(a.axis) * a.scale);
    for (const AxisInput& a : b->mouseAxes) {
      float v = 0.0f;
      if (a.axis == "x") v = d.mouseDelta().x;
      else if (a.axis == "y") v = d.mouseDelta().y;
      else if (a.axis == "wheel") v = d.mouseScrollDelta().y;
      else if (a.axis == "wheel x") v = d.mouseScrollDelta().x;
      take(v * a.scale);
    }
  }

  const bool held = positive || negative;
  // Both edges need the previous held state, so they are set before it is overwritten. Analog
  // input does not count as held.
  c.down = held && !c.held;
  c.up = !held && c.held;
  c.held = held;
  const float digital = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
  // A key beats a weaker stick (1 against -0.6 gives 1), but a mouse value of 2.5 beats the key.
  // Opposite keys cancel to 0 and leave the analog value.
  c.raw = std::fabs(digital) >= std::fabs(analog) ? digital : analog;
  c.pressLatched = false;
  c.delta = 0.0f;

  const ControlBinding* b = c.binding;
  if (!b || b->sensitivity <= 0.0f) {
    c.smoothed = c.raw;
    return;
  }
  const float target = c.raw;
  // The product is negative when the signs differ: at 0.8 with target -1 the value drops to 0,
  // then moves toward -1 in this same frame.
  if (b->snap && target * c.smoothed < 0.0f) c.smoothed = 0.0f;
  // Going to 0, or to a weaker value of the same sign, uses gravity; growing uses sensitivity.
  const bool returning = target == 0.0f || (target * c.smoothed > 0.0f && std::fabs(target) < std::fabs(c.smoothed));
  const float rate = returning ? b->gravity : b->sensitivity;
  // A rate of 0 means at once, where a plain product would freeze the axis. With 3 per second and
  // 1/60 s the step is 0.05.
  const float step = rate > 0.0f ? rate * dt : std::numeric_limits<float>::infinity();
  c.smoothed = MoveTowards(c.smoothed, target, step);
}

}  // namespace fw
