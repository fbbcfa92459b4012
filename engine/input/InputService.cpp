/*
 * Turns a queue of platform events into one steady input state per frame. Feed collects events;
 * BeginFrame ends the previous frame's edges, then goes through held-over events followed by new
 * ones and either hands each to Apply or puts it back in carry_. Apply changes the stored state,
 * using Press and Release to set the edge flags that the Get methods read. Those reads change
 * nothing, so they can be repeated in any order until the next BeginFrame.
 */
#include "engine/input/InputService.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/KeyNames.h"

namespace fw {
namespace {

// Lower-cases ASCII only. Bytes from 0x80 up belong to multi-byte UTF-8 characters and are left
// alone, and the unsigned char cast keeps std::tolower within its defined range.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

bool IsMouse(const PlatformEvent& e) {
  return e.type == PlatformEventType::MouseButtonDown || e.type == PlatformEventType::MouseButtonUp ||
         e.type == PlatformEventType::MouseMotion || e.type == PlatformEventType::MouseWheel;
}

// Channel and Apply both name keys through here, and the Get methods lower-case their argument, so
// "W" and "w" meet in one keys_ entry.
std::string KeyName(const PlatformEvent& e) { return Lower(e.key.empty() ? KeyNames::Name(e.keycode) : e.key); }

}  // namespace

void InputService::Feed(const PlatformEvent& event) {
  if (IsMouse(event) && event.fromTouch) return;
  queue_.push_back(event);
}

// The prefixes keep devices apart: key "1" gives "k:1", mouse button 1 gives "m:1". Finger motion
// shares its finger's channel so that it cannot overtake a held-over lift; mouse motion, wheel,
// text and axis events have no channel and are never held over.
std::string InputService::Channel(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEventType::KeyDown:
    case PlatformEventType::KeyUp:
      return "k:" + KeyName(e);
    case PlatformEventType::MouseButtonDown:
    case PlatformEventType::MouseButtonUp:
      return "m:" + std::to_string(e.button);
    case PlatformEventType::FingerDown:
    case PlatformEventType::FingerMotion:
    case PlatformEventType::FingerUp:
      return "f:" + std::to_string(e.fingerId);
    case PlatformEventType::ControllerButtonDown:
    case PlatformEventType::ControllerButtonUp:
      return "c:" + std::to_string(e.controller) + ":" + e.controlName;
    default:
      return {};
  }
}

bool InputService::IsEdge(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEventType::KeyDown:
      // An auto-repeat must not count, or it would use up the key's one change of the frame and
      // push a following release to the next.
      return !e.repeat;
    case PlatformEventType::KeyUp:
    case PlatformEventType::MouseButtonDown:
    case PlatformEventType::MouseButtonUp:
    case PlatformEventType::FingerDown:
    case PlatformEventType::FingerUp:
    case PlatformEventType::ControllerButtonDown:
    case PlatformEventType::ControllerButtonUp:
      return true;
    default:
      return false;
  }
}

void InputService::Press(ButtonState& b) {
  // A repeated press without a release between raises no second down edge; Release mirrors this
  // for buttons that are not held.
  if (b.held) return;
  b.held = true;
  b.down = true;
}

void InputService::Release(ButtonState& b) {
  if (!b.held) return;
  b.held = false;
  b.up = true;
}

void InputService::BeginFrame() {
  // Without a current engine, each call counts as a new frame.
  const std::uint64_t frame = Engine::HasCurrent() ? Engine::Current().time().frameCount : lastFrame_ + 1;
  // Returning before the flags are cleared preserves this frame's edges; events fed in the
  // meantime stay queued.
  if (frame == lastFrame_) return;  // a phase ran twice in one frame
  lastFrame_ = frame;

  // Last frame's edges end.
  for (auto& [name, b] : keys_) b.down = b.up = false;
  for (ButtonState& b : mouse_) b.down = b.up = false;
  mouseDelta_ = glm::vec2(0.0f);
  wheel_ = glm::vec2(0.0f);
  text_.clear();
  // Ended touches stay listed for the frame in which they ended. They must go before the loop
  // below, which would reset their phase to Stationary and make them look alive.
  std::erase_if(touches_, [](const Touch& t) { return t.ended(); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = glm::vec2(0.0f);
  }
  // A removed controller is kept for the rest of its last frame so that its release edges can be
  // read.
  std::erase_if(gamepads_, [](const auto& kv) { return !kv.second.connected; });
  for (auto& [id, pad] : gamepads_)
    for (auto& [name, b] : pad.buttons) b.down = b.up = false;

  std::vector<PlatformEvent> events;
  // Held-over events are older, so they go first. The swap also empties carry_, ready for what
  // this frame holds over.
  events.swap(carry_);
  events.insert(events.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  queue_.clear();

  std::unordered_set<std::string> changed;   // channels with an edge this frame
  std::unordered_set<std::string> waiting;   // channels whose events wait for the next frame
  for (PlatformEvent& e : events) {
    const std::string channel = Channel(e);
    if (!channel.empty()) {
      // Whatever follows a waiting edge on its channel waits too, even finger motion or a key
      // repeat, so the channel's events keep their order.
      if (waiting.count(channel)) {
        carry_.push_back(std::move(e));
        continue;
      }
      if (IsEdge(e)) {
        // With "w" down, up, down in one batch, the first down is applied, the up finds the
        // channel changed and waits, and the second down waits behind it. The next frame applies
        // the up and holds the down again; the frame after applies the down.
        if (changed.count(channel)) {
          waiting.insert(channel);
          carry_.push_back(std::move(e));
          continue;
        }
        changed.insert(channel);
      }
    }
    Apply(e);
  }
}

Touch* InputService::FindTouchMutable(std::int64_t fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

const Touch* InputService::FindTouch(std::int64_t fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputService::Apply(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEventType::KeyDown:
      if (!e.repeat) Press(keys_[KeyName(e)]);
      break;
    case PlatformEventType::KeyUp:
      Release(keys_[KeyName(e)]);
      break;
    case PlatformEventType::TextInput:
      text_ += e.text;
      break;
    case PlatformEventType::FocusLost:
    case PlatformEventType::AppWillEnterBackground:
      ReleaseEverything();
      break;
    case PlatformEventType::MouseButtonDown:
      mousePosition_ = e.position;
      // An unknown button number still moves the pointer but must not index the arrays.
      if (e.button >= 0 && e.button < kMouseButtons) {
        Press(mouse_[static_cast<size_t>(e.button)]);
        mousePress_[static_cast<size_t>(e.button)] = e.position;
        mousePressLocked_[static_cast<size_t>(e.button)] = e.pointerLocked;
      }
      break;
    case PlatformEventType::MouseButtonUp:
      mousePosition_ = e.position;
      if (e.button >= 0 && e.button < kMouseButtons) Release(mouse_[static_cast<size_t>(e.button)]);
      break;
    case PlatformEventType::MouseMotion:
      mousePosition_ = e.position;
      mouseDelta_ += e.delta;
      break;
    case PlatformEventType::MouseWheel:
      wheel_ += e.wheel;
      break;
    case PlatformEventType::FingerDown: {
      Touch* t = FindTouchMutable(e.fingerId);
      // A second down for a finger already listed restarts its touch in place, so an id never
      // appears twice.
      if (!t) {
        touches_.push_back(Touch{});
        t = &touches_.back();
      }
      *t = Touch{};
      t->fingerId = e.fingerId;
      t->phase = TouchPhase::Began;
      t->position = t->startPosition = e.position;
      t->pressure = e.pressure;
      break;
    }
    case PlatformEventType::FingerMotion:
      if (Touch* t = FindTouchMutable(e.fingerId); t && !t->ended()) {
        // Summed against the last stored position: x going from 10 to 14 to 20 within one frame
        // gives a delta of 10.
        t->delta += e.position - t->position;
        t->position = e.position;
        t->pressure = e.pressure;
        // A finger that lands and moves in the same frame stays Began, so readers do not miss its
        // start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      break;
    case PlatformEventType::FingerUp:
      if (Touch* t = FindTouchMutable(e.fingerId); t && !t->ended()) {
        t->delta += e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Ended;
      }
      break;
    case PlatformEventType::ControllerAdded: {
      Gamepad& pad = gamepads_[e.controller];
      pad.connected = true;
      pad.name = e.controlName;
      break;
    }
    case PlatformEventType::ControllerRemoved:
      if (auto it = gamepads_.find(e.controller); it != gamepads_.end()) {
        // Buttons still held get an up edge, and the axes return to rest, since no further events
        // will do it.
        for (auto& [name, b] : it->second.buttons) Release(b);
        for (auto& [name, v] : it->second.axes) v = 0.0f;
        it->second.connected = false;  // gone from the next frame
      }
      break;
    case PlatformEventType::ControllerAxis:
      // The entry is created on demand with connected true by default, so a controller works even
      // if no ControllerAdded came first.
      gamepads_[e.controller].axes[e.controlName] = e.value;
      break;
    case PlatformEventType::ControllerButtonDown:
      Press(gamepads_[e.controller].buttons[e.controlName]);
      break;
    case PlatformEventType::ControllerButtonUp:
      Release(gamepads_[e.controller].buttons[e.controlName]);
      break;
    case PlatformEventType::Quit:
    case PlatformEventType::WindowResized:
    case PlatformEventType::FocusGained:
    case PlatformEventType::AppDidEnterForeground:
      break;
  }
}

// Going through Release gives whatever was held a normal up edge, so code waiting for a release
// still gets one. Axis values and the pointer position are left as they are.
void InputService::ReleaseEverything() {
  for (auto& [name, b] : keys_) Release(b);
  for (ButtonState& b : mouse_) Release(b);
  for (auto& [id, pad] : gamepads_)
    for (auto& [name, b] : pad.buttons) Release(b);
  for (Touch& t : touches_)
    if (!t.ended()) t.phase = TouchPhase::Canceled;
}

// Reading ----------------------------------------------------------------------------

bool InputService::GetKey(std::string_view name) const {
  auto it = keys_.find(Lower(name));
  return it != keys_.end() && it->second.held;
}
bool InputService::GetKeyDown(std::string_view name) const {
  auto it = keys_.find(Lower(name));
  return it != keys_.end() && it->second.down;
}
bool InputService::GetKeyUp(std::string_view name) const {
  auto it = keys_.find(Lower(name));
  return it != keys_.end() && it->second.up;
}
// Looks at the keyboard only; mouse and controller buttons do not count.
bool InputService::anyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const auto& kv) { return kv.second.held; });
}
bool InputService::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const auto& kv) { return kv.second.down; });
}

bool InputService::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].held;
}
bool InputService::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].down;
}
bool InputService::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[static_cast<size_t>(button)].up;
}
bool InputService::MousePressLocked(int button) const {
  return button >= 0 && button < kMouseButtons && mousePressLocked_[static_cast<size_t>(button)];
}
glm::vec2 InputService::MousePressPosition(int button) const {
  // For a button number out of range, the current pointer position stands in.
  if (button < 0 || button >= kMouseButtons) return mousePosition_;
  return mousePress_[static_cast<size_t>(button)];
}

// Visits controllers in ascending id and stops at the first for which f returns true. A negative
// controller matches all; an id that is not listed gives false.
template <class F>
bool InputService::AnyGamepad(int controller, F&& f) const {
  for (const auto& [id, pad] : gamepads_) {
    if (controller >= 0 && id != controller) continue;
    if (f(pad)) return true;
  }
  return false;
}

float InputService::GetGamepadAxis(std::string_view name, int controller) const {
  float best = 0.0f;
  const std::string key(name);
  // The callback returns false throughout so that the search does not stop early. Magnitudes are
  // compared but the sign is kept: -0.8 and 0.5 give -0.8. On a tie the lower id wins, and 0
  // remains when no controller has the axis.
  AnyGamepad(controller, [&](const Gamepad& pad) {
    auto it = pad.axes.find(key);
    if (pad.connected && it != pad.axes.end() && std::abs(it->second) > std::abs(best)) best = it->second;
    return false;
  });
  return best;
}

bool InputService::GetGamepadButton(std::string_view name, int controller) const {
  const std::string key(name);
  return AnyGamepad(controller, [&](const Gamepad& pad) {
    auto it = pad.buttons.find(key);
    return it != pad.buttons.end() && it->second.held;
  });
}
bool InputService::GetGamepadButtonDown(std::string_view name, int controller) const {
  const std::string key(name);
  return AnyGamepad(controller, [&](const Gamepad& pad) {
    auto it = pad.buttons.find(key);
    return it != pad.buttons.end() && it->second.down;
  });
}
bool InputService::GetGamepadButtonUp(std::string_view name, int controller) const {
  const std::string key(name);
  return AnyGamepad(controller, [&](const Gamepad& pad) {
    // The connected flag is not tested, so the releases made by ControllerRemoved are still seen
    // in that frame.
    auto it = pad.buttons.find(key);
    return it != pad.buttons.end() && it->second.up;
  });
}

std::vector<int> InputService::Gamepads() const {
  std::vector<int> ids;
  for (const auto& [id, pad] : gamepads_)
    if (pad.connected) ids.push_back(id);
  return ids;
}

std::string InputService::GamepadName(int controller) const {
  auto it = gamepads_.find(controller);
  return it == gamepads_.end() ? std::string() : it->second.name;
}

}  // namespace fw
