// Runs the real ferrowind program with its window on SDL's offscreen video driver
// (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy) and checks the screenshots it
// writes, its handling of bad assets, a close request and a machine without a display.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using Env = std::map<std::string, std::string>;  // "" value: removed from the environment

// The status comes from Wait, so -1 also stands for a program that died from a signal. A real exit
// status lies in 0 to 255 and can't be confused with it.
struct RunResult {
  int status = -1;  // exit status; -1 when it had to be killed
  std::string output;
};

// Starts the program with `args`, its output going to `log`; returns the process id.
pid_t Start(const std::vector<std::string>& args, const Env& env, const fs::path& log) {
  // Only the parent leaves on the next line, with the child's id. Everything after it runs in the
  // child, so the changed environment and the redirected streams don't touch the test process or
  // its later tests.
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const auto& [key, value] : env) {
    // Setting a variable to "" would leave it present in the environment, which is not the same as
    // absent. The test without a display needs DISPLAY really gone.
    if (value.empty()) {
      unsetenv(key.c_str());
    } else {
      setenv(key.c_str(), value.c_str(), 1);
    }
  }
  // stderr becomes a duplicate of stdout's descriptor, so both share one file position and neither
  // overwrites the other's lines in the log. On failure the child leaves with _exit, which skips
  // the exit handlers and buffered output it inherited from the test process.
  if (!std::freopen(log.c_str(), "w", stdout) || dup2(fileno(stdout), fileno(stderr)) < 0) _exit(127);
  std::vector<std::string> argv = {FW_BINARY_DIR "/app/ferrowind"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // execv wants mutable char pointers closed by a null. They point into the strings of argv, so
  // argv must not grow or change once this loop has run.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  execv(raw[0], raw.data());
  // Reached only when execv fails, because on success it never returns. The parent then sees
  // status 127, the shell's usual value for a command that could not be run.
  _exit(127);
}

// Waits up to `seconds` for the process to end; kills it after that.
int Wait(pid_t pid, double seconds) {
  // The steady clock keeps the limit right when the system time is changed during a run.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int st = 0;
  while (std::chrono::steady_clock::now() < end) {
    // With WNOHANG, waitpid gives 0 while the child still runs, and the loop sleeps 20 ms before
    // asking again. An exit with 3 returns 3, while a crash by signal returns -1.
    if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  // SIGKILL can't be caught, so this blocking wait is short. It reaps the child, and once it
  // returns the child writes nothing more to the log that the caller reads next.
  waitpid(pid, &st, 0);
  return -1;
}

// A file that can't be opened gives an empty string and no error. The window-closing test relies
// on this when it polls a log the child may not have created yet.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Smoke : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs in parallel out of each other's folders.
    // Leftovers under the same name are removed first, so a screenshot found later was written by
    // this run.
    dir = fs::temp_directory_path() /
          ("fw-smoke-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    env = {{"XDG_STATE_HOME", (dir / "state").string()},
           {"FERROWIND_DATA_DIR", (dir / "data").string()},
           {"SDL_VIDEODRIVER", "offscreen"},
           {"SDL_AUDIODRIVER", "dummy"},
           {"FERROWIND_SERVICES_URL", "http://127.0.0.1:9/"}};
  }
  void TearDown() override { fs::remove_all(dir); }

  // Entries of `extra` win over the fixture's environment, and a "" among them travels on to
  // Start, which removes that variable. The log is read only after Wait has returned, so it is
  // complete. Each call overwrites the same output.txt, and a test with two runs must use the
  // output kept in each result.
  RunResult Ferrowind(const std::vector<std::string>& args, const Env& extra = {}, double timeout = 120) {
    Env all = env;
    for (const auto& [k, v] : extra) all[k] = v;
    const fs::path log = dir / "output.txt";
    RunResult r;
    r.status = Wait(Start(args, all, log), timeout);
    r.output = ReadFile(log);
    return r;
  }
  // The build index of a scene in the shipped build list.
  static int BuildIndex(const std::string& scenePath) {
    // The position in the "scenes" list is the number that --scene takes. A path not in the list
    // gives -1, which callers must rule out before they start the program.
    const auto doc = nlohmann::json::parse(ReadFile(FW_SOURCE_DIR "/assets/build.json"));
    const auto& scenes = doc.at("scenes");
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i] == scenePath) return static_cast<int>(i);
    return -1;
  }
  // A failed load is recorded as a test failure but the image is still returned, so callers assert
  // its size or that it isn't empty before they read pixels.
  static Image Load(const fs::path& png) {
    Image img;
    std::string error;
    EXPECT_TRUE(ImageCodec::LoadFile(png.string(), img, error)) << error;
    return img;
  }
  // Each colour channel is compared by itself and alpha is ignored. With tolerance 6, a red of 64
  // accepts 58 to 70 and rejects 71.
  static bool Near(Color32 a, Color32 b, int tolerance) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
  }

  fs::path dir;
  Env env;
};

TEST_F(Smoke, UiTestSceneScreenshotsShowTheirElementsAtEverySize) {
  const int scene = BuildIndex("scenes/UiTest.json");
  ASSERT_GE(scene, 0) << "assets/build.json lists scenes/UiTest.json";
  struct Case {
    std::vector<std::string> size;  // extra arguments
    int width, height;
    float scale;  // canvas units → pixels
  };
  // The second scale is 960 / 1280 = 540 / 720 = 0.75. A new size needs the same ratio on both
  // axes, since one scale serves x and y.
  const Case cases[] = {{{}, 1280, 720, 1.0f}, {{"--size", "960x540"}, 960, 540, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const fs::path shot = dir / ("shot" + std::to_string(c.width) + ".png");
    std::vector<std::string> args = {"--scene", std::to_string(scene), "--screenshot", shot.string(), "--at", "1",
                                     "--quit-after"};
    args.insert(args.end(), c.size.begin(), c.size.end());
    const RunResult r = Ferrowind(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Screenshot of frame"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    const Image img = Load(shot);
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    EXPECT_FALSE(img.IsBlank());
    // Check points are written in canvas units and truncated to pixels: (70, 50) is read at (70,
    // 50) in the first case and at (52, 37) in the second.
    auto at = [&](float x, float y) { return img.At(int(x * c.scale), int(y * c.scale)); };
    // Canvas/Panel/Swatch: cyan, 100 × 60 units at (20, 20).
    EXPECT_EQ(at(70, 50), Color32(0, 255, 255, 255));
    // The swatch starts at x = 20, so x = 10 lies outside it. This catches a swatch that has the
    // right colour but is shifted or stretched to the left.
    EXPECT_FALSE(Near(at(10, 50), Color32(0, 255, 255, 255), 60)) << "nothing cyan left of it";
    // Canvas/Panel/Button: blue with the white label "PRESS".
    EXPECT_TRUE(Near(at(30, 310), Color32(64, 115, 217, 255), 6));
    // Canvas/Panel/Lines: three lines of white text in 320 × 90 units at (20, 200).
    const int text = img.CountNear({255, 255, 255, 255}, 70, int(20 * c.scale), int(200 * c.scale),
                                   int(340 * c.scale), int(290 * c.scale));
    // The number of text pixels grows with the area, hence the squared scale: more than 300 at
    // full size, more than 168 at 0.75. The tolerance of 70 above also counts softened glyph
    // edges.
    EXPECT_GT(text, int(300 * c.scale * c.scale)) << "text pixels";
    // The main camera's background above the room.
    EXPECT_TRUE(Near(img.At(c.width * 5 / 8, 5), Color32(115, 140, 179, 255), 3));
  }
}

TEST_F(Smoke, MissingPictureAndFontAreReportedAndTheGameRunsOn) {
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  // "UI" stands at index 5 of the layer list, after four unnamed layers, and the canvas objects of
  // the scene below refer to it by that name.
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Bad.json"], "layers": ["Default", "", "", "", "", "UI"]})";
  // The ball sits on the camera's axis, so the middle of the screen shows it, and being unlit it
  // keeps its texture's colour without shading. The black background makes stray white or magenta
  // easy to tell.
  std::ofstream(assets / "scenes" / "Bad.json") << R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
     "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1]}}, {"type": "AudioListener"}]},
    {"name": "Ball", "transform": {"position": [0, 0, 0], "scale": [3, 3, 3]},
     "components": [{"type": "MeshRenderer", "fields": {"primitive": "sphere", "unlit": true, "texture": "textures/NoSuchBall.png"}}]},
    {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Picture", "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 20], "sizeDelta": [100, 100]}},
        {"type": "Image", "fields": {"sprite": "textures/NoSuchPicture"}}]},
      {"name": "Label", "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 200], "sizeDelta": [300, 60]}},
        {"type": "Text", "fields": {"text": "Missing font", "font": "fonts/NoSuchFont.ttf", "fontSize": 30}}]}
    ]}
  ]})";
  const fs::path shot = dir / "bad.png";
  const RunResult r = Ferrowind({"--screenshot", shot.string(), "--at", "0.5", "--quit-after"},
                          {{"FERROWIND_ASSETS", assets.string()}});
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* path : {"textures/NoSuchPicture", "textures/NoSuchBall.png", "fonts/NoSuchFont.ttf"}) {
    EXPECT_NE(r.output.find(path), std::string::npos) << "an error naming " << path << "\n" << r.output;
  }
  const Image img = Load(shot);
  ASSERT_FALSE(img.Empty());
  // The picture covers 20 to 120 on both axes, so (70, 70) is its centre. Magenta must match
  // exactly here, while the mesh below may be off by 10 a channel.
  EXPECT_EQ(img.At(70, 70), Color32(255, 0, 255, 255)) << "the UI picture's placeholder";
  EXPECT_TRUE(Near(img.At(img.width / 2, img.height / 2), Color32(255, 0, 255, 255), 10)) << "the mesh's placeholder";
  // The searched rectangle is the label's own: 300 × 60 units at (20, 200). Nothing else in the
  // scene is white there.
  EXPECT_EQ(img.CountNear({255, 255, 255, 255}, 60, 20, 200, 320, 260), 0) << "the label without its font draws nothing";
}

// A missing sound is an error entry naming it and silence; the scene runs on.
TEST_F(Smoke, MissingSoundInASceneIsAnErrorAndSilence) {
  const fs::path assets = dir / "assets";
  fs::create_directories(assets / "scenes");
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Quiet.json"]})";
  std::ofstream(assets / "scenes" / "Quiet.json") << R"({"objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/NoSuchSound.wav", "playOnAwake": true}}]}
  ]})";
  // The run ends by its frame count, so the line "after 10 frames" proves that the missing sound
  // did not stop the scene early.
  const RunResult r = Ferrowind({"--headless", "--frames", "10"}, {{"FERROWIND_ASSETS", assets.string()}});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("sounds/NoSuchSound.wav"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("after 10 frames"), std::string::npos) << r.output;
}

TEST_F(Smoke, ClosingTheWindowEndsTheRunNormally) {
  const int scene = BuildIndex("scenes/UiTest.json");
  ASSERT_GE(scene, 0);
  const fs::path log = dir / "output.txt";
  // Start is used directly because the signal has to reach the process while it runs, and
  // Ferrowind returns only after the end. The poll below gives up after 300 × 50 ms = 15 s.
  const pid_t pid = Start({"--scene", std::to_string(scene)}, env, log);
  // Wait (bounded) until the scene runs, then ask the program to end as a window
  // manager's close does (SDL turns SIGTERM into the same quit request).
  for (int i = 0; i < 300 && ReadFile(log).find("loaded") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  const int status = Wait(pid, 30);
  const std::string output = ReadFile(log);
  // A program that SIGTERM had simply killed would give -1, so 0 shows that it took the request
  // and exited by itself.
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Window closed"), std::string::npos) << output;
  EXPECT_NE(output.find("Windowed run ended"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir / "data" / "settings.db"));
}

TEST_F(Smoke, WithoutADisplayTheProgramSaysToUseHeadless) {
  const RunResult r = Ferrowind({"--frames", "5"}, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 60);
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  // The offscreen driver is set again in this run, since the removals above applied to one call
  // only. Asking for a screenshot with --headless is refused with status 2 and a hint at the
  // driver that can draw.
  const RunResult headless = Ferrowind({"--headless", "--screenshot", (dir / "x.png").string()});
  EXPECT_EQ(headless.status, 2);
  EXPECT_NE(headless.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << headless.output;
}

}  // namespace
}  // namespace fw
