/*
 * Checks how the application ends, opens links and describes itself. The quit tests run a real
 * Engine and record what its objects are told, while the others call the static functions
 * directly. Link opener, recorded links, identifier and frame rate are shared by the whole
 * process, so the tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/system/Application.h"

namespace fw {
namespace {

// Writes its calls into a list shared by several objects, which makes the order between them
// visible. The list must be set before the first frame, because Update and OnApplicationQuit use
// the pointer without checking it.
class QuitRecorder : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void Update() override {
    log->push_back("update");
    if (quitInUpdate) Application::Quit(3);
  }
  void OnApplicationQuit() override { log->push_back(name() + ".quit"); }
  bool quitInUpdate = false;
};

TEST(ApplicationTest, QuitRunsOnApplicationQuitEverywhereAndEndsTheRun) {
  Engine engine;
  std::vector<std::string> log;
  for (const char* n : {"a", "b"}) {
    auto* r = GameObject::Create(n)->AddComponent<QuitRecorder>();
    r->set_name(n);
    r->log = &log;
  }
  engine.Step(0.1f);
  // Drops the update entries of the first frame, so the comparison below sees the quit calls
  // alone.
  log.clear();
  Application::Quit(4);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.exitCode(), 4);
  // No step has run since the request, so Quit itself calls the objects, here in the order they
  // were created.
  EXPECT_EQ(log, (std::vector<std::string>{"a.quit", "b.quit"}));
  Application::Quit(5);  // a second request changes nothing
  EXPECT_EQ(engine.exitCode(), 4);
  EXPECT_EQ(log.size(), 2u);
  engine.RunFor(1.0f);
  EXPECT_EQ(log.size(), 2u);  // the run is over: no more frames
}

TEST(ApplicationTest, QuitFromAFrameStopsRunForAfterThatFrame) {
  Engine engine;
  std::vector<std::string> log;
  auto* r = GameObject::Create("q")->AddComponent<QuitRecorder>();
  r->set_name("q");
  r->log = &log;
  r->quitInUpdate = true;
  engine.RunFor(1.0f);
  // One second would hold many frames, but the first update asks to quit. A single update entry
  // shows that no second frame began.
  EXPECT_EQ(log, (std::vector<std::string>{"update", "q.quit"}));
  EXPECT_EQ(engine.exitCode(), 3);
}

TEST(ApplicationTest, QuitWithoutAnEngineOnlyWarns) {
  // The warning path is reached only with no engine alive, so an engine left over from elsewhere
  // has to stop the test here.
  ASSERT_FALSE(Engine::HasCurrent());
  LogCapture capture;
  Application::Quit();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no engine"));
}

TEST(ApplicationTest, OpenUrlGoesToTheOpenerOrIsRecorded) {
  Application::SetUrlOpener(nullptr);
  Application::ClearRecordedUrls();
  // With no opener set the call returns false, yet the address is kept in the record.
  EXPECT_FALSE(Application::OpenURL("market://details?id=com.lumo.ferrowind"));
  EXPECT_FALSE(Application::OpenURL(""));  // refused, not recorded
  EXPECT_EQ(Application::RecordedUrls(), (std::vector<std::string>{"market://details?id=com.lumo.ferrowind"}));

  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    // The opener's answer becomes the result of OpenURL: true for the https address, false for the
    // mailto one. Both reach the opener, and neither is added to the record, which stays at one
    // entry.
    return url.starts_with("https:");
  });
  EXPECT_TRUE(Application::HasUrlOpener());
  EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
  EXPECT_FALSE(Application::OpenURL("mailto:support@example.org"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "mailto:support@example.org"}));
  EXPECT_EQ(Application::RecordedUrls().size(), 1u);

  // The opener holds a reference to the local list, so it has to go before the list does.
  Application::SetUrlOpener(nullptr);
  EXPECT_FALSE(Application::HasUrlOpener());
  Application::ClearRecordedUrls();
}

TEST(ApplicationTest, IdentifierHasADefaultAndRefusesEmptyValues) {
  EXPECT_EQ(Application::identifier(), "com.lumo.ferrowind");
  Application::SetIdentifier("com.example.other");
  EXPECT_EQ(Application::identifier(), "com.example.other");
  LogCapture capture;
  Application::SetIdentifier("");
  EXPECT_EQ(Application::identifier(), "com.example.other");
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "empty identifier"));
  Application::SetIdentifier("com.lumo.ferrowind");
}

TEST(ApplicationTest, VersionMatchesTheBuildsProjectVersion) {
  std::ifstream in(std::string(FW_SOURCE_DIR) + "/CMakeLists.txt");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  std::string s = text.str();
  // Takes the digits and dots after VERSION in the project line. The match is case-sensitive and
  // expects the project name directly before VERSION, so reordering that line fails here.
  ASSERT_TRUE(std::regex_search(s, m, std::regex(R"(project\s*\(\s*ferrowind\s+VERSION\s+([0-9.]+))")));
  EXPECT_EQ(std::string(Application::version()), m[1].str());
}

TEST(ApplicationTest, DesktopPlatformFacts) {
  EXPECT_STREQ(Application::platform(), "LinuxPlayer");
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_FALSE(Application::isEditor());
}

TEST(ApplicationTest, TargetFrameRateKeepsPositiveValuesOnly) {
  struct Case {
    int set, expected;
  };
  // Zero and negative values all become -1, so -20 reads back as -1, while positive ones are kept
  // unchanged.
  for (Case c : {Case{60, 60}, Case{30, 30}, Case{0, -1}, Case{-1, -1}, Case{-20, -1}, Case{144, 144}}) {
    Application::set_targetFrameRate(c.set);
    EXPECT_EQ(Application::targetFrameRate(), c.expected) << "set " << c.set;
  }
  Application::set_targetFrameRate(-1);
}

}  // namespace
}  // namespace fw
