// Runs the real ferrowind program headless and checks what it prints and returns.
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/audio/OggEncoder.h"
#include "tests/engine/prefs/LockHolder.h"

namespace {

// The outcome of one finished run. The status stays -1 when the command could not be started or
// did not exit normally.
struct Result {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs the program to its end through the shell and blocks until then. Both parameters are shell
// text: env is a list of NAME=value words put before the command, and '' inside args arrives as an
// empty argument.
Result Ferrowind(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + FW_BINARY_DIR "/app/ferrowind " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  // The output is read to its end before pclose waits for the exit; a program still writing into a
  // full pipe could otherwise never finish.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Gives each test its own temporary folder and an environment that keeps the program's log,
// settings and service calls away from the user's real ones.
class HeadlessProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests running in parallel out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() / ("fw-e2e-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by a killed run is emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The variables are joined with spaces because they are pasted into a shell command. Tests
    // append more of them, such as FERROWIND_ASSETS, with a leading space.
    env = "XDG_STATE_HOME=" + (dir / "state").string() + " FERROWIND_DATA_DIR=" + (dir / "data").string() +
          " FERROWIND_SERVICES_URL=http://127.0.0.1:9/";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string env;
};

// No --scene is given, so the run must begin with build index 0, the splash. The files checked at
// the end prove that both folder variables were obeyed.
TEST_F(HeadlessProgram, RunsTheStartSceneForTheGivenFrames) {
  Result r = Ferrowind("--headless --frames 30 --seed 7", env);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Scene 0 \"Splash\" loaded"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("after 30 frames"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
  EXPECT_TRUE(std::filesystem::exists(dir / "state" / "ferrowind" / "ferrowind.log"));
}

TEST_F(HeadlessProgram, CommandLineTable) {
  struct Case {
    const char* args;
    int status;
    // Text that must occur somewhere in the joined output; the rest of the output is free to
    // change.
    const char* says;
  };
  // Status 2 marks a refused command line. Many refused rows still carry --headless --frames 1, so
  // a value accepted by mistake ends after one frame and fails the check instead of running on.
  const Case cases[] = {
      {"--help", 0, "usage: ferrowind"},
      {"--version", 0, "ferrowind 0."},
      {"--bogus", 2, "unknown option --bogus"},
      {"--frames", 2, "--frames needs a value"},
      {"--frames many", 2, "--frames needs a whole number"},
      {"--size 12", 2, "--size needs WIDTHxHEIGHT"},
      {"--ad-fill sometimes --headless --frames 1", 2, "sometimes"},
      {"--services-url ftp://x/ --headless --frames 1", 2, "--services-url needs an http"},
      {"--ad-fill never --services-url http://127.0.0.1:9/ --headless --frames 1", 0, "after 1 frames"},
      {"--headless --scene 99 --frames 1", 2, "build index 99"},
      // Numbers must be finite and in range: these ran forever, made game time NaN or
      // took gigabytes.
      {"--headless --seconds nan", 2, "--seconds needs a number of seconds"},
      {"--headless --seconds inf", 2, "--seconds needs a number of seconds"},
      {"--headless --seconds 1e400", 2, "--seconds needs a number of seconds"},
      {"--headless --frames 1 --frame-time nan", 2, "--frame-time needs seconds between"},
      {"--headless --seconds 1 --frame-time 1e-30", 2, "--frame-time needs seconds between"},
      {"--at inf --screenshot x.png --quit-after", 2, "--at needs a number of seconds"},
      {"--headless --at -nan --frames 1", 2, "--at needs a number of seconds"},
      {"--size 16384x16384", 2, "--size needs WIDTHxHEIGHT from 160x120 to 7680x4320"},
      {"--size 1280x", 2, "--size needs WIDTHxHEIGHT"},
      {"--headless --frames 1 --data-dir ''", 2, "--data-dir needs a folder"},
      {"--safe-area 10,0,0", 2, "--safe-area needs four whole numbers"},
      {"--safe-area 10,0,0,0,0", 2, "--safe-area needs four whole numbers"},
      {"--safe-area 0,-1,0,0", 2, "--safe-area needs four whole numbers"},
      {"--safe-area 0,0,5000,0", 2, "from 0 to 4096, not 0,0,5000,0"},
      {"--safe-area 110,0,0,48 --headless --frames 1", 0, "after 1 frames"},
      {"--hold", 2, "--hold needs a value"},
      {"--hold '' --headless --frames 1", 2, "--hold needs a control name"},
      {"--hold Fire --hold Jump --headless --frames 1", 0, "after 1 frames"},
      {"--autoplay --missions", 2, "--missions needs a value"},
      {"--autoplay --missions 0", 2, "--missions needs a positive whole number, not 0"},
      {"--autoplay --missions -2", 2, "--missions needs a positive whole number"},
      {"--autoplay --missions 1.5", 2, "--missions needs a positive whole number"},
      {"--autoplay --missions three", 2, "--missions needs a positive whole number"},
      {"--autoplay --transcript ''", 2, "--transcript needs a file"},
      {"--headless --autoplay --transcript /nonexistent-folder/t.jsonl", 2, "/nonexistent-folder/t.jsonl cannot be written"},
      {"--headless --missions 2 --frames 1", 2, "need --autoplay"},
      {"--headless --campaign --frames 1", 2, "need --autoplay"},
      {"--headless --frames 3 --frame-stats", 0, "Frame stats: 3 frames, median "},
      {"--headless --frames 0 --frame-stats", 0, "Frame stats: no frames"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its arguments, as every row shares the same two checks.
    SCOPED_TRACE(c.args);
    Result r = Ferrowind(c.args, env);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// A mission paused from its first frame: game time stands still, and the run still ends
// after the seconds asked for (frames of play), not never. --frames is the backstop.
TEST_F(HeadlessProgram, SecondsCountPlayWhileTheGameIsPaused) {
  Result r = Ferrowind("--headless --scene 2 --hold Pause --seconds 1 --frames 600", env);
  EXPECT_EQ(r.status, 0) << r.output;
  const size_t at = r.output.find("Headless run ended after ");
  ASSERT_NE(at, std::string::npos) << r.output;
  size_t used = 0;
  // The search text is 25 characters long, so parsing starts right behind it. For "60 frames, 0.1"
  // stol reads 60 and sets used to 2; the next number then starts after those 2 digits and the 9
  // characters of " frames, ".
  const long frames = std::stol(r.output.substr(at + 25), &used);
  const double gameSeconds = std::stod(r.output.substr(at + 25 + used + std::string(" frames, ").size()));
  // One second of play is 60 frames here. A count of 600 would mean that the --frames backstop
  // ended the run and the seconds were never counted.
  EXPECT_EQ(frames, 60) << r.output;
  EXPECT_LT(gameSeconds, 0.5) << "the pause held: " << r.output;
}

// The program gets a private assets folder whose only scene uses an unknown component type. The
// message must name the file and the path of the bad value within it, counting from 0.
TEST_F(HeadlessProgram, BrokenSceneFileStopsWithFileAndPath) {
  auto assets = dir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Bad.json"]})";
  std::ofstream(assets / "scenes" / "Bad.json") << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
  Result r = Ferrowind("--headless --frames 5", env + " FERROWIND_ASSETS=" + assets.string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("scenes/Bad.json: at /objects/0/components/0/type"), std::string::npos) << r.output;
}

// The scene itself is valid and only leads to the controller file, so the error must name
// anim/Rig.json and not the scene. Its one transition goes to "Fire", while the only state is
// "Idle".
TEST_F(HeadlessProgram, BrokenAnimationDataStopsWithFileAndPath) {
  auto assets = dir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(assets / "anim");
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Rig.json"]})";
  std::ofstream(assets / "scenes" / "Rig.json")
      << R"({"objects": [{"name": "Rig", "components": [{"type": "Animator", "fields": {"controller": "anim/Rig.json"}}]}]})";
  std::ofstream(assets / "anim" / "Rig.json")
      << R"({"defaultState": "Idle", "states": [{"name": "Idle", "transitions": [{"to": "Fire", "atEnd": true}]}]})";
  Result r = Ferrowind("--headless --frames 5", env + " FERROWIND_ASSETS=" + assets.string());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("anim/Rig.json: at /states/0/transitions/0/to: the name of a state of this file (Idle)"),
            std::string::npos)
      << r.output;
}

TEST_F(HeadlessProgram, UnwritableDataFolderIsNamed) {
  // A path below a regular file can never be created, even by root.
  std::ofstream(dir / "file") << "x";
  auto bad = (dir / "file" / "data").string();
  Result r = Ferrowind("--headless --frames 1 --data-dir " + bad, env);
  // Any failing status will do here; what matters is that the message names the folder.
  EXPECT_NE(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(bad), std::string::npos) << r.output;
}

// A running copy of the program, its output read line by line as it comes.
class RunningProgram {
 public:
  // Starts the program with fork and exec rather than popen, because the tests need its process id
  // to send signals. Standard output and error share one pipe, which the parent reads through
  // out_.
  RunningProgram(const std::vector<std::string>& args, const std::string& dir) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(out[1], 2);
      // Descriptors 1 and 2 now hold the write end, so the child drops both original pipe
      // descriptors before exec.
      close(out[0]);
      close(out[1]);
      setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
      setenv("FERROWIND_SERVICES_URL", "http://127.0.0.1:9/", 1);
      std::vector<char*> argv;
      std::string program = FW_BINARY_DIR "/app/ferrowind";
      argv.push_back(program.data());
      // execv wants writable char pointers, and argv only points into these strings, so program
      // and copy have to live until the call.
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and stream buffers that the
      // child inherited from the test process, which would otherwise run or be flushed twice.
      _exit(127);
    }
    // The parent must give up its write end, or reading would never reach the end of output after
    // the program exits.
    close(out[1]);
    out_ = fdopen(out[0], "r");
  }
  // Kills before waiting, because Wait reads until the output ends and a program meant to run for
  // long would hold it up. After an earlier Wait pid_ is -1, so nothing is signalled or reaped a
  // second time.
  ~RunningProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (out_) fclose(out_);
  }
  // Reads output until a line holds `text` (true) or the program's output ends.
  bool WaitFor(const std::string& text) {
    char line[4096];
    while (out_ && fgets(line, sizeof line, out_)) {
      output += line;
      // The whole output so far is searched, not just the new piece, so a match is found even when
      // fgets splits a long line at the buffer's end.
      if (output.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void Signal(int signal) { kill(pid_, signal); }
  // The rest of the output, then the exit: its status, or -1 for a signal.
  int Wait() {
    // This text is not expected in any output, so the call reads until the pipe closes. Draining
    // it before waitpid keeps the program from blocking on a full pipe while it quits.
    WaitFor("\x01never");
    int st = 0;
    waitpid(pid_, &st, 0);
    // Tells the destructor that the process is already reaped.
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string output;

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

// The text value of `key` in a settings database, or "" when absent.
std::string StoredValue(const std::string& db, const std::string& key) {
  // Opened read-only, so looking at a value neither creates a missing database nor changes one. A
  // failed open, a failed query, a missing key and a NULL value all give the empty string.
  sqlite3* handle = nullptr;
  std::string value;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      // SQLITE_STATIC makes SQLite use the key's own memory without copying it; key outlives the
      // statement, which is finalized below.
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    // Finalizing a null statement does nothing, so this also holds after a failed prepare. The
    // handle is closed even when opening failed, since SQLite may still have allocated it.
    sqlite3_finalize(s);
  }
  sqlite3_close(handle);
  return value;
}

TEST_F(HeadlessProgram, ASecondCopySaysTheGameRunsAndSigtermRunsTheQuitStep) {
  const std::string data = (dir / "data").string();
  // The 100000 seconds only keep the first copy alive until the signal. Waiting for its scene line
  // makes sure it has started up and taken the data folder before the second copy tries.
  RunningProgram first({"--headless", "--scene", "1", "--seconds", "100000", "--data-dir", data}, dir.string());
  ASSERT_TRUE(first.WaitFor("Scene 1")) << first.output;

  Result second = Ferrowind("--headless --frames 1 --data-dir " + data, env);
  // Status 4 is asserted, not just a failure, so this refusal stays distinct from the status 2 of
  // a bad command line.
  EXPECT_EQ(second.status, 4) << second.output;
  EXPECT_NE(second.output.find("already running with the data folder " + data), std::string::npos) << second.output;

  // The quit must be orderly: status 0 and not death by the signal, which Wait would report as -1.
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0) << first.output;
  EXPECT_NE(first.output.find("Stopped by SIGTERM"), std::string::npos) << first.output;
  // The quit step ran: the campaign manager saved the campaign on its way out.
  EXPECT_NE(StoredValue(data + "/settings.db", "GState"), "") << first.output;

  // A third run on the same folder shows that the folder is free again once its owner has exited.
  Result after = Ferrowind("--headless --frames 1 --data-dir " + data, env);
  EXPECT_EQ(after.status, 0) << "the lock went with the first copy: " << after.output;
}

TEST_F(HeadlessProgram, ALockedSettingsDatabaseHoldsNoFrameAndEveryValueIsWritten) {
  const std::string data = (dir / "data").string();
  // The lock holder needs an existing file, so one short run makes it first.
  ASSERT_EQ(Ferrowind("--headless --frames 1 --data-dir " + data, env).status, 0);  // makes the database
  fw::test::LockHolder holder(data + "/settings.db");
  ASSERT_TRUE(holder.Locked());
  // The menu scene writes 9 keys as it starts: the campaign, the weapons, the bonus flag.
  RunningProgram game({"--headless", "--scene", "1", "--seconds", "5", "--data-dir", data}, dir.string());
  // The lock is released only after the program has reported it. Releasing earlier could let every
  // write succeed at once, and the test would not exercise the kept values.
  ASSERT_TRUE(game.WaitFor("another program holds it")) << game.output;
  holder.Release();
  EXPECT_EQ(game.Wait(), 0) << game.output;
  EXPECT_NE(game.output.find("the kept values are written now"), std::string::npos) << game.output;

  // Each write waited 2 s for the lock before: a 14-second frame.
  const size_t at = game.output.find("longest frame ");
  ASSERT_NE(at, std::string::npos) << game.output;
  // The search text is 14 characters long, so stod starts at the number behind it.
  EXPECT_LT(std::stod(game.output.substr(at + 14)), 500.0) << game.output;
  size_t reports = 0;
  // Counts every occurrence by searching again from one character past the last hit. Nine writes
  // meet the lock, yet just one report is wanted.
  for (size_t p = game.output.find("another program holds it"); p != std::string::npos;
       p = game.output.find("another program holds it", p + 1))
    ++reports;
  EXPECT_EQ(reports, 1u) << game.output;
  // These are the nine keys of the menu scene; each must be in the file after the exit, whether it
  // was written directly or kept and written later.
  for (const char* key : {"GState", "ISFIRSTPLAY", "IsLockedAK47", "IsLockedDeagle", "IsLockedM4", "IsLockedM9",
                          "IsLockedMP5", "IsLockedSVD", "ShowDailyBonus"})
    EXPECT_NE(StoredValue(data + "/settings.db", key), "") << key << " was lost\n" << game.output;
}

TEST_F(HeadlessProgram, AReadOnlySettingsFileIsReportedOnce) {
  const std::string data = (dir / "data").string();
  // The database has to be created while its folder and file are still writable.
  ASSERT_EQ(Ferrowind("--headless --frames 1 --data-dir " + data, env).status, 0);
  const std::string db = data + "/settings.db";
  // The immutable flag stops writes even by root, whom plain permission bits would not stop.
  // Setting it needs privileges and file system support, so the test is skipped where that fails.
  if (std::system(("chattr +i '" + db + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "chattr +i is not available here";
  // Nothing is asserted until the flag has been cleared again, because TearDown cannot delete an
  // immutable file.
  Result r = Ferrowind("--headless --scene 1 --seconds 3 --data-dir " + data, env);
  (void)std::system(("chattr -i '" + db + "'").c_str());
  EXPECT_EQ(r.status, 0) << r.output;
  size_t reports = 0;
  for (size_t p = r.output.find("read-only"); p != std::string::npos; p = r.output.find("read-only", p + 1)) ++reports;
  EXPECT_EQ(reports, 1u) << r.output;
  // The single read-only report stands in for a failure message for each write.
  EXPECT_EQ(r.output.find("could not write"), std::string::npos) << r.output;
}

// A scene file naming the given sound, picture and font paths (pictures and the font
// on a canvas), from a folder of assets with hostile files in it, run in the window.
class HostileAssets : public HeadlessProgram {
 protected:
  // The base SetUp comes first, as it makes dir and env, which everything below builds on.
  void SetUp() override {
    HeadlessProgram::SetUp();
    assets = dir / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "textures");
    std::filesystem::create_directories(assets / "sounds");
    auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
      std::ofstream(assets / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    write("textures/huffman.jpg", {0xFF, 0xD8, 0xFF, 0xC4, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF});
    std::vector<float> tone(22050);
    // A sawtooth that repeats every 50 samples and climbs from 0 to 0.294, so the encoder gets a
    // real signal and not silence.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * static_cast<float>(i % 50) / 50.0f;
    std::vector<std::uint8_t> ogg = fw::testing::EncodeOgg(tone, 22050, 1);
    // Cutting a properly encoded file gives a believable start that ends too soon, rather than
    // bytes refused at the first look.
    ogg.resize(167);  // cut inside its headers
    write("sounds/cut.ogg", ogg);
  }
  // Writes a scene with one canvas holding the pictures and a label, plus one playing audio source
  // for each sound, and runs it for five frames. Names go into the JSON unescaped, so they must
  // contain no quotes or backslashes.
  Result RunScene(const std::vector<std::string>& sounds, const std::vector<std::string>& pictures,
                  const std::string& font, bool windowed = true) {
    std::string objects = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    // Each picture ends with a comma because the label always follows it, so an empty list still
    // gives valid JSON.
    for (size_t i = 0; i < pictures.size(); ++i)
      objects += R"({"name": "Pic)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform"}, {"type": "RawImage", "fields": {"texture": ")" + pictures[i] + R"("}}]},)";
    objects += R"({"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "hi", "font": ")" + font + R"("}}]}]})";
    // Sounds stand beside the canvas in the list of objects; each brings its own leading comma, as
    // the canvas always comes first.
    for (size_t i = 0; i < sounds.size(); ++i)
      objects += R"(, {"name": "Sound)" + std::to_string(i) + R"(", "components": [{"type": "AudioSource", "fields": {"clip": ")" + sounds[i] + R"(", "playOnAwake": true}}]})";
    std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Hostile.json"]})";
    std::ofstream(assets / "scenes" / "Hostile.json") << "{\"objects\": [" << objects << "]}";
    if (!windowed) return Ferrowind("--headless --frames 5", env + " FERROWIND_ASSETS=" + assets.string());
    // The window on SDL's offscreen driver: headless runs draw no UI, so they would
    // never read the pictures and fonts. The sanitizer settings come from the test's
    // environment (the asan test preset keeps the GL driver's memory out of the leak
    // report), so the windowed run is leak-checked like the others.
    return Ferrowind("--frames 5", env + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"
                                         " FERROWIND_ASSETS=" + assets.string());
  }
  std::filesystem::path assets;
};

// A missing or broken asset is expected to cost only itself: the run finishes all five frames with
// status 0 and prints a message for it. The rows cover folders, paths leading out of the assets
// folder and damaged files.
TEST_F(HostileAssets, FolderTraversalAndBrokenPathsAreMissingAssetsNeverACrash) {
  struct Case {
    const char* name;
    std::vector<std::string> sounds, pictures;
    std::string font;
    std::vector<std::string> says;  // each in the output
  };
  const Case cases[] = {
      {"folders and empty paths", {".", "sounds"}, {".", "textures"}, "textures",
       {"is a folder", "Sound . not loaded: silence instead", "Sound sounds not loaded", "UI picture not found: .",
        "UI picture not found: textures", "textures' is a folder, not a file); text in this font draws nothing"}},
      {"outside the asset folder", {"../../../../etc/passwd", "../../../../dev/zero"}, {"../../../../etc/passwd"}, "../x.ttf",
       {"Sound ../../../../etc/passwd not loaded", "Sound ../../../../dev/zero not loaded",
        "UI picture not found: ../../../../etc/passwd", "cannot open picture '': the path is empty"}},
      {"the 10-byte JPEG and the cut Ogg", {"sounds/cut.ogg"}, {"textures/huffman.jpg"}, "",
       {"JPEG data is broken", "sounds/cut.ogg", "Sound sounds/cut.ogg not loaded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = RunScene(c.sounds, c.pictures, c.font);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("after 5 frames"), std::string::npos) << r.output;
    for (const std::string& text : c.says) EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    // Entries of the password file start with a name and a colon, so this text in the output would
    // show that its content had been read and printed.
    EXPECT_EQ(r.output.find("root:"), std::string::npos) << "nothing of /etc/passwd is read";
  }
}

// 200000 nested arrays would overflow the stack of a parser that recurses without a limit. Unlike
// a broken scene, bad bindings do not stop the program: it reports the place and the limit, and
// exits with 0.
TEST_F(HostileAssets, DeepBindingsAreRefusedWithOneMessage) {
  std::filesystem::create_directories(assets / "input");
  std::ofstream(assets / "input" / "bindings.json")
      << "{\"controls\": [{\"name\": \"Deep\", \"keys\": " << std::string(200000, '[') << std::string(200000, ']') << "}]}";
  // No pictures are needed and bindings are read without a window, so this run is headless.
  Result r = RunScene({"."}, {}, "", false);
  // Failure messages show only the first 2000 characters, in case the huge input is echoed in the
  // output.
  EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("input/bindings.json: at /controls/0/keys"), std::string::npos) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("at most 64 levels"), std::string::npos) << r.output.substr(0, 2000);
}

}  // namespace
