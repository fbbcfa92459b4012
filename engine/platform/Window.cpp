/*
 * Opens one SDL window with an OpenGL ES 3.0 context and turns SDL's event queue into
 * PlatformEvent values. Open works in stages; once the Window object exists, a failed stage just
 * returns and the destructor frees whatever was made so far. PollEvents drains the queue through
 * Translate, which appends one event or drops it, then compares DrawableSize with reportedSize_ to
 * detect a resize. Translate also maintains controllers_, so controllers are attached and detached
 * only while events are being polled. Mouse coordinates go through ToPixels and finger coordinates
 * are scaled by the drawable size, so both end up in the same pixel space.
 */
#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/log/Log.h"
#include "engine/platform/KeyNames.h"

namespace fw {
namespace {

// Appended directly after the full stop of each error from Open, hence the leading space.
const char* kHeadlessHint =
    " Run with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen to render without a display.";

// SDL numbers the middle button 2 and the right one 3, while MouseButton has right before middle,
// so the named buttons are mapped one by one. Further buttons shift down by one: SDL's 6 becomes
// 5, the first number after kMouseForward.
int MouseButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    case SDL_BUTTON_X1: return kMouseBack;
    case SDL_BUTTON_X2: return kMouseForward;
    default: return sdlButton - 1;
  }
}

// A Sint16 goes down to −32768 but up only to 32767, so a full negative push divides to about
// −1.00003 and is clamped to −1. Triggers are also cut off at 0 to keep them in 0..1.
float AxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
  float v = raw / 32767.0f;
  if (v < -1.0f) v = -1.0f;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    if (v < 0.0f) v = 0.0f;
  }
  return v;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("Cannot open a window: no display could be opened (") + SDL_GetError() + ")." + kHeadlessHint;
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // The variable may hold a comma-separated list of drivers, so a substring is looked for:
  // "x11,offscreen" also counts as asking for offscreen.
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  const bool offscreenRequested = requested && std::strstr(requested, "offscreen") != nullptr;
  if (driver && std::strcmp(driver, "offscreen") == 0 && !offscreenRequested && !settings.allowOffscreen) {
    // No Window exists yet to do this in its destructor, so the successful init above is balanced
    // by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "Cannot open a window: no display is available (only the offscreen video driver works here)." +
            std::string(kHeadlessHint);
    return nullptr;
  }

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both. The reset clears values set earlier in the process.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Made only after the video subsystem is up, because the destructor quits that subsystem
  // unconditionally. From here on an early return needs no cleanup of its own.
  std::unique_ptr<Window> window(new Window());
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (!window->window_) {
    // The message is built before returning, since the SDL calls in the destructor could replace
    // the text of SDL_GetError.
    error = std::string("Cannot open a window: ") + SDL_GetError() + "." + kHeadlessHint;
    return nullptr;  // the destructor releases the video subsystem
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("Cannot create an OpenGL ES 3.0 context: ") + SDL_GetError() + "." + kHeadlessHint;
    return nullptr;  // the destructor closes the window and the subsystem
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  // Starting from the real size keeps the first PollEvents from reporting a resize that never
  // happened.
  window->reportedSize_ = window->DrawableSize();
  // Gives SetFullscreen a size to go back to even when the window opens in fullscreen and never
  // had a windowed size to record.
  window->windowedSize_ = {settings.width, settings.height};
  // A refused swap interval is not fatal, and it is logged only when vsync was wanted.
  if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync) {
    Log::Info(std::string("Window: vsync is not available (") + SDL_GetError() + ")");
  }

  // The game can be played without controllers, so a failure here only logs. controllersReady_
  // remembers whether the destructor has an init to balance.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    window->controllersReady_ = true;
  } else {
    Log::Warning(std::string("Window: game controllers are not available (") + SDL_GetError() + ")");
  }
  return window;
}

// Releases in reverse order of creation: controllers before their subsystem, the context before
// its window, and the window before the video subsystem. Each guard covers a stage that Open may
// not have reached.
Window::~Window() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Falls back to the window size, which equals the drawable size when the display is not scaled.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

// Scales window units to drawable pixels. With a 1280x720 window on a 2560x1440 drawable, (100,
// 50) becomes (200, 100). There is no offset, so the same call serves positions and relative
// motion; a zero-sized window leaves the value unscaled.
glm::vec2 Window::ToPixels(float x, float y) const {
  const glm::ivec2 size = Size();
  const glm::ivec2 drawable = DrawableSize();
  const float sx = size.x > 0 ? static_cast<float>(drawable.x) / size.x : 1.0f;
  const float sy = size.y > 0 ? static_cast<float>(drawable.y) / size.y : 1.0f;
  return {x * sx, y * sy};
}

// Relative mouse mode belongs to SDL as a whole and not to one window, which is why window_ is not
// involved here or in PointerLocked.
bool Window::SetPointerLocked(bool locked) {
  return SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0;
}

bool Window::PointerLocked() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

void Window::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

// SDL_QUERY makes SDL_ShowCursor return the current state without changing it.
bool Window::CursorVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == Fullscreen()) return true;
  // Recorded before the switch, because afterwards Size would give the fullscreen size. The early
  // return above keeps a second request from overwriting it.
  if (fullscreen) windowedSize_ = Size();
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  // Not every window manager (nor a bare X server) gives the window its old size back.
  if (!fullscreen && windowedSize_.x > 0) SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
  return true;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this one test covers
// the mode that Open and SetFullscreen use.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string Window::VideoDriver() const {
  // SDL gives null when no video driver is initialised, and a std::string must not be built from
  // null.
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

void Window::PollEvents(std::vector<PlatformEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, out);
  const glm::ivec2 size = DrawableSize();
  // Comparing once after the queue is empty folds a whole drag of the window edge into one event
  // with the final size. An empty size is neither reported nor remembered, so returning from it to
  // the old size is no change.
  if (size != reportedSize_ && size.x > 0 && size.y > 0) {
    reportedSize_ = size;
    PlatformEvent resized;
    resized.type = PlatformEventType::WindowResized;
    resized.timestampMs = SDL_GetTicks();
    resized.width = size.x;
    resized.height = size.y;
    out.push_back(std::move(resized));
  }
}

bool Window::IsFullscreenToggle(const PlatformEvent& e) {
  // Repeats are refused because holding the key would otherwise flip the mode back and forth.
  if (e.type != PlatformEventType::KeyDown || e.repeat) return false;
  return e.key == "f11" || (e.alt && (e.key == "return" || e.key == "keypad enter"));
}

// Fills one event and appends it at the end. A case that breaks delivers its event; a case that
// returns drops it, so a new case must choose between the two.
void Window::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
  PlatformEvent ev;
  ev.timestampMs = e.common.timestamp;
  switch (e.type) {
    case SDL_QUIT:
      ev.type = PlatformEventType::Quit;
      break;
    case SDL_WINDOWEVENT:
      // Size changes are reported by PollEvents from the drawable size itself.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = PlatformEventType::FocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: ev.type = PlatformEventType::FocusLost; break;
        default: return;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ev.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
      ev.keycode = e.key.keysym.sym;
      ev.key = KeyNames::Name(e.key.keysym.sym);
      ev.repeat = e.key.repeat != 0;
      ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      ev.type = PlatformEventType::AppWillEnterBackground;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      ev.type = PlatformEventType::AppDidEnterForeground;
      break;
    case SDL_TEXTINPUT:
      ev.type = PlatformEventType::TextInput;
      // Copies the text out of the SDL event, which PollEvents reuses for the next one.
      ev.text = e.text.text;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      ev.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseButtonDown : PlatformEventType::MouseButtonUp;
      ev.button = MouseButtonOf(e.button.button);
      ev.clicks = e.button.clicks;
      ev.position = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      ev.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
      ev.pointerLocked = SDL_GetRelativeMouseMode() == SDL_TRUE;
      break;
    case SDL_MOUSEMOTION:
      ev.type = PlatformEventType::MouseMotion;
      ev.position = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      ev.delta = ToPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      ev.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
      break;
    case SDL_MOUSEWHEEL: {
      ev.type = PlatformEventType::MouseWheel;
      float x = e.wheel.preciseX, y = e.wheel.preciseY;
      // A flipped wheel (natural scrolling) reports inverted values; negating them keeps +y away
      // from the user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        x = -x;
        y = -y;
      }
      ev.wheel = {x, y};
      ev.fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      ev.type = e.type == SDL_FINGERDOWN   ? PlatformEventType::FingerDown
                : e.type == SDL_FINGERUP   ? PlatformEventType::FingerUp
                                           : PlatformEventType::FingerMotion;
      ev.fingerId = static_cast<std::int64_t>(e.tfinger.fingerId);
      ev.normalized = {e.tfinger.x, e.tfinger.y};
      ev.normalizedDelta = {e.tfinger.dx, e.tfinger.dy};
      ev.pressure = e.tfinger.pressure;
      // SDL gives finger coordinates as fractions of the window, so they are multiplied by the
      // drawable size directly: (0.5, 0.25) on 1280x720 is pixel (640, 180).
      const glm::vec2 d = DrawableSize();
      ev.position = ev.normalized * d;
      ev.delta = ev.normalizedDelta * d;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For this event `which` is a device index, valid only for opening. Later events carry the
      // instance id, so that id is the key of controllers_.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        Log::Warning(std::string("Window: cannot open game controller (") + SDL_GetError() + ")");
        return;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      // Opening a controller that is already open only adds a reference, so the close gives that
      // one back and the handle in the map stays valid.
      if (controllers_.count(id)) {
        SDL_GameControllerClose(c);
        return;
      }
      controllers_[id] = c;
      ev.type = PlatformEventType::ControllerAdded;
      ev.controller = id;
      const char* name = SDL_GameControllerName(c);
      ev.controlName = name ? name : "controller";
      Log::Info("Game controller attached: " + ev.controlName);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // Here `which` is the instance id. An id that was never stored produces no event, so a
      // removal is reported only for a controller that was announced.
      auto it = controllers_.find(e.cdevice.which);
      if (it == controllers_.end()) return;
      SDL_GameControllerClose(it->second);
      controllers_.erase(it);
      ev.type = PlatformEventType::ControllerRemoved;
      ev.controller = e.cdevice.which;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      ev.type = PlatformEventType::ControllerAxis;
      ev.controller = e.caxis.which;
      ev.control = e.caxis.axis;
      const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
      // SDL returns null for an axis it has no name for; the event then has an empty controlName
      // and can still be told apart by `control`.
      const char* name = SDL_GameControllerGetStringForAxis(axis);
      ev.controlName = name ? name : "";
      ev.value = AxisValue(axis, e.caxis.value);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::ControllerButtonDown
                                                   : PlatformEventType::ControllerButtonUp;
      ev.controller = e.cbutton.which;
      ev.control = e.cbutton.button;
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      ev.controlName = name ? name : "";
      ev.value = e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
      break;
    }
    default:
      return;
  }
  out.push_back(std::move(ev));
}

}  // namespace fw
