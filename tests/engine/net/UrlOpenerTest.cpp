/*
 * Checks which addresses UrlOpener agrees to open, what it records, and how an address reaches the
 * launcher program. The launcher, the headless flag and the record are static and outlive a test,
 * so the fixture starts each test headless with an empty record and puts the settings back
 * afterwards. The first two tests stay headless; the last two switch that off to start a real
 * script and then a program path that does not exist.
 */
#include "engine/net/UrlOpener.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log/Log.h"

namespace fw {
namespace {

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetTerminal(false);
    UrlOpener::ClearRecord();
    UrlOpener::SetHeadless(true);
  }
  void TearDown() override {
    UrlOpener::SetHeadless(true);
    UrlOpener::SetLauncher({"xdg-open"});
    UrlOpener::ClearRecord();
    Log::SetTerminal(true);
  }
};

TEST_F(UrlOpenerTest, OnlyWebStoreAndMailSchemesAreOpened) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"http://example.org/", true},
      {"https://example.org/privacy?x=1", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"market://details?id=com.example.game", true},
      {"mailto:support@example.org?subject=Issue", true},
      {"MailTo:support@example.org", true},
      {"ftp://example.org/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"httpx://example.org/", false},
      {" https://example.org/", false},
      {"example.org/page", false},
      {"https//example.org", false},
      {":https", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Without this, an address accepted in an earlier row would still be recorded and spoil both
    // comparisons below.
    UrlOpener::ClearRecord();
    LogCapture log;
    EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
    EXPECT_EQ(UrlOpener::Open(c.url), c.allowed);
    if (c.allowed) {
      EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>{c.url});
      EXPECT_TRUE(log.Entries().empty());
    } else {
      EXPECT_TRUE(UrlOpener::Opened().empty());
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused to open")) << c.url;
    }
  }
}

TEST_F(UrlOpenerTest, HeadlessRecordsInOrderWithoutStartingAnything) {
  // A launcher that cannot exist: headless mode must not try it.
  UrlOpener::SetLauncher({"/nonexistent/launcher"});
  LogCapture log;
  EXPECT_TRUE(UrlOpener::Open("https://a.example/"));
  EXPECT_FALSE(UrlOpener::Open("ftp://b.example/"));
  EXPECT_TRUE(UrlOpener::Open("mailto:c@example.org"));
  EXPECT_EQ(UrlOpener::Opened(), (std::vector<std::string>{"https://a.example/", "mailto:c@example.org"}));
  // This is the text a failed launch logs, so its absence shows the impossible launcher was never
  // tried.
  EXPECT_FALSE(log.Contains("cannot start"));
  UrlOpener::ClearRecord();
  EXPECT_TRUE(UrlOpener::Opened().empty());
}

// On the desktop the address reaches the launcher as one argument, shell characters and
// all. The launcher here is a tiny script that writes its argument to a file.
TEST_F(UrlOpenerTest, DesktopPassesTheAddressVerbatimAsOneArgument) {
  char folder[] = "/tmp/fw-net-open-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string out = std::string(folder) + "/arg.txt";
  // After "sh -c script" the next argument becomes $0 and the one after it $1. So $0 is the output
  // file, $1 the appended address, and $# must be 1. The ".done" file is made only after printf
  // has succeeded, so the wait below cannot read a half-written result.
  UrlOpener::SetLauncher({"sh", "-c", "printf '%s|%s' \"$1\" \"$#\" > \"$0\" && touch \"$0.done\"", out});
  UrlOpener::SetHeadless(false);
  const std::string url = "https://example.org/?q=$(touch /tmp/fw-pwned);x=`id`&y='a' \"b\" | rm -rf ~";
  ASSERT_TRUE(UrlOpener::Open(url));
  EXPECT_EQ(UrlOpener::Opened(), std::vector<std::string>{url});

  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!std::filesystem::exists(out + ".done") && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), url + "|1");
  // Had a shell expanded the address, its $(touch ...) part would have created this file.
  EXPECT_FALSE(std::filesystem::exists("/tmp/fw-pwned"));
  std::filesystem::remove_all(folder);
}

TEST_F(UrlOpenerTest, DesktopReportsALauncherThatCannotStart) {
  UrlOpener::SetLauncher({"/nonexistent/launcher"});
  UrlOpener::SetHeadless(false);
  LogCapture log;
  // The scheme is an allowed one, so false here can only come from the failed start.
  EXPECT_FALSE(UrlOpener::Open("https://example.org/"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot start /nonexistent/launcher"));
}

}  // namespace
}  // namespace fw
