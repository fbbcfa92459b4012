// Desktop fullscreen on a real X server (Xvfb, started by the test): the window takes
// the display's size, the new drawable size arrives as a WindowResized event, and that
// event brings the renderer and the UI to it. Also the keys that switch fullscreen.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderService.h"
#include "engine/system/AppEvents.h"
#include "engine/ui/UiService.h"

namespace fw {
namespace {

constexpr int kDisplayWidth = 1600;
constexpr int kDisplayHeight = 900;

// An Xvfb server on a free display number for the life of the object; -noreset keeps
// it taking connections when the last window closes.
class Xvfb {
 public:
  Xvfb() {
    for (int n = 71; n < 99 && pid_ <= 0; ++n) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      std::string display = ":";  // appended: g++ 12 -O3 sees a false -Wrestrict in ":" + ...
      display += std::to_string(n);
      const std::string screen = std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24";
      pid_ = ::fork();
      if (pid_ == 0) {
        ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
                 static_cast<char*>(nullptr));
        ::_exit(127);
      }
      // The server is up once its socket exists (waiting on another process, not on a
      // rule of the game).
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < end && Running())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (std::filesystem::exists(socket) && Running()) {
        display_ = display;
      } else {
        Stop();
      }
    }
  }
  ~Xvfb() { Stop(); }
  const std::string& display() const { return display_; }

 private:
  bool Running() {
    int status = 0;
    return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
  }
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string display_;
};

// Polls until a WindowResized event arrives (the X server answers asynchronously);
// the last size reported, or 0 × 0 when none came within the wall-clock bound.
glm::ivec2 NextResize(Window& window) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<PlatformEvent> events;
  while (std::chrono::steady_clock::now() < end) {
    events.clear();
    window.PollEvents(events);
    glm::ivec2 size(0);
    for (const PlatformEvent& e : events) {
      if (e.type != PlatformEventType::WindowResized) continue;
      size = {e.width, e.height};
      AppEvents::Dispatch(e);  // as the windowed loop does
    }
    if (size.x > 0) return size;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {0, 0};
}

TEST(FullscreenTest, DesktopFullscreenTakesTheDisplaysSizeAndTheRendererAndUiFollow) {
  Xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb could not be started (scripts/deps.sh installs it)";
  const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
  const std::string keepDriver = oldDriver ? oldDriver : "";
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  {
    Engine engine;
    WindowSettings settings;
    settings.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->VideoDriver(), "x11");
    RenderService::Get().SetScreenSize(window->DrawableSize().x, window->DrawableSize().y);
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(1280, 720));

    ASSERT_TRUE(window->SetFullscreen(true));
    EXPECT_EQ(NextResize(*window), glm::ivec2(kDisplayWidth, kDisplayHeight));
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(kDisplayWidth, kDisplayHeight));
    EXPECT_EQ(RenderService::Get().ScreenSize(), glm::ivec2(kDisplayWidth, kDisplayHeight)) << "the render device";
    EXPECT_EQ(ui::UiService::ScreenSize(), glm::ivec2(kDisplayWidth, kDisplayHeight)) << "the UI";

    ASSERT_TRUE(window->SetFullscreen(false));
    EXPECT_EQ(NextResize(*window), glm::ivec2(1280, 720));
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_EQ(ui::UiService::ScreenSize(), glm::ivec2(1280, 720));
  }
  {
    // Opened fullscreen (--fullscreen): the display's size, whether the drawable has it
    // at once or a first event brings it.
    Engine engine;
    WindowSettings settings;
    settings.vsync = false;
    settings.fullscreen = true;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    RenderService::Get().SetScreenSize(window->DrawableSize().x, window->DrawableSize().y);
    if (window->DrawableSize() != glm::ivec2(kDisplayWidth, kDisplayHeight)) NextResize(*window);
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_EQ(ui::UiService::ScreenSize(), glm::ivec2(kDisplayWidth, kDisplayHeight));
    EXPECT_EQ(RenderService::Get().ScreenSize(), glm::ivec2(kDisplayWidth, kDisplayHeight));
  }
  if (keepDriver.empty())
    ::unsetenv("SDL_VIDEODRIVER");
  else
    ::setenv("SDL_VIDEODRIVER", keepDriver.c_str(), 1);
}

TEST(FullscreenTest, F11AndAltEnterSwitchIt) {
  auto key = [](const char* name, bool down, bool alt, bool repeat) {
    PlatformEvent e = Input::MakeKey(name, down);
    e.alt = alt;
    e.repeat = repeat;
    return e;
  };
  const struct {
    PlatformEvent event;
    bool toggles;
  } cases[] = {
      {key("f11", true, false, false), true},          {key("f11", false, false, false), false},
      {key("f11", true, false, true), false},          {key("return", true, true, false), true},
      {key("keypad enter", true, true, false), true},  {key("return", true, false, false), false},
      {key("return", true, true, true), false},        {key("f10", true, true, false), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Window::IsFullscreenToggle(c.event), c.toggles)
        << c.event.key << (c.event.alt ? " with alt" : "") << (c.event.repeat ? " repeating" : "");
}

}  // namespace
}  // namespace fw
