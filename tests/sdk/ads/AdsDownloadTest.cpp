// The ads configuration download against a real HTTP server on 127.0.0.1: every
// outcome, the fallback to the built-in text, and frames that never wait.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "game/sdk/AdMediationServerController.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/sdk/ads/AdsFixture.h"

namespace {

using fw::test::AdsFixture;
using fw::test::HttpReply;
using fw::test::LocalHttpServer;

// Drives the ads manager's configuration download with replies chosen by each test, then checks
// the log lines, the Unity id and the number of events left behind. A test sets the reply, creates
// a manager and steps frames until the download ends. The manager starts from a designer id, so an
// outcome that leaves the ids alone can be told from one that replaces or empties them. The server
// address, request timeout, asset root and event callback are shared beyond a single manager, so
// tests that change them put them back.
constexpr const char* kGood = R"({"LumoLogs": true, "AllEnabled": true, "TestMode": true,
  "AdIDs": {"AdmobAppID": "server-app", "UnityAppID": "7654321"},
  "AdType": {"BanerAd": {"Enabled": false}}})";

// A server whose answers the test sets, and which can hold a request until released.
class ConfigServer {
 public:
  // The path is recorded before the wait, so a held request already counts in Requests(). Waiting
  // on the condition variable gives up the mutex, which lets the test call Requests() or Release()
  // while the reply is held back.
  ConfigServer()
      : server_([this](const std::string& path) {
          {
            std::unique_lock lock(mutex_);
            paths_.push_back(path);
            arrived_.notify_all();
            released_.wait(lock, [this] { return !stall_; });
          }
          return reply_;
        }) {}
  // A handler still waiting for release would otherwise stay blocked while the members are being
  // destroyed.
  ~ConfigServer() { Release(); }

  void Answer(HttpReply reply) { reply_ = std::move(reply); }
  void Stall() {
    std::lock_guard lock(mutex_);
    stall_ = true;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    stall_ = false;
    released_.notify_all();
  }
  int Requests() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(paths_.size());
  }
  std::string LastPath() {
    std::lock_guard lock(mutex_);
    return paths_.empty() ? "" : paths_.back();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(server_.Port()) + "/"; }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_, released_;
  std::vector<std::string> paths_;
  bool stall_ = false;
  HttpReply reply_{200, "OK", "{}"};
  // Declared last so that it is built after the mutex, condition variables and path list its
  // handler uses, and destroyed before them.
  LocalHttpServer server_;
};

class AdsDownloadTest : public AdsFixture {
 protected:
  AdsDownloadTest() {
    LumoConstants::SetServicesUrlOverride(server_.Base());
    // The callback list is static and outlives the fixture. The address of events_ serves as the
    // key under which the destructor removes the lambda, which would otherwise keep a dangling
    // this.
    AdMediationServerController::onPopulateLumoAdsParmsCallback.Add(&events_, [this] { ++events_; });
  }
  ~AdsDownloadTest() override {
    AdMediationServerController::onPopulateLumoAdsParmsCallback.Remove(&events_);
    server_.Release();
  }

  // A manager with designer values, downloaded to the end.
  LumoAdsManager* Download(DomainName domain = DomainName::TALVERIN_DOT_COM) {
    LumoAdsManager* m = MakeServices(domain);
    // Set before the first frame, and so before the manager's Start. If this value is still there
    // at the end, the download did not touch the ids.
    m->_lumoAdNetworkIDS._unityAppID = "designer-unity";
    WaitForDownload(m);
    return m;
  }

  ConfigServer server_;
  int events_ = 0;
};

TEST_F(AdsDownloadTest, OutcomeTable) {
  const std::string builtIn = "jsonString: " + fw::Assets::LoadResourceText("AdsData")->text;
  const std::string notFound = "Package Name: com.lumo.ferrowind.json not Found On Server";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> errors;
    const char* info;       // an info line that must be there ("" none)
    const char* unityId;    // the Unity game id afterwards
    bool event;
  };
  // Transport and HTTP failures fall back to the built-in text, which gives id 4218637 and one
  // event. A 200 reply with a bad body does not fall back: the designer id stays. With ads off or
  // the switch absent the id ends up empty. The last two rows show that the event depends on
  // AdType and not on AdIDs: without AdIDs there is an error but still an event, without AdType
  // the id 1111111 is taken but no event comes.
  const Case cases[] = {
      {"200", [&] { server_.Answer({200, "OK", kGood}); }, {}, "Ads are enabled From Server Side", "7654321", true},
      {"404", [&] { server_.Answer({404, "Not Found", "<html>missing</html>"}); },
       {"HTTP/1.1 404 Not Found", notFound}, builtIn.c_str(), "4218637", true},
      {"500", [&] { server_.Answer({500, "Internal Server Error", ""}); },
       {"HTTP/1.1 500 Internal Server Error", notFound}, builtIn.c_str(), "4218637", true},
      {"time-out", [&] {
         // Far below the 10 real seconds WaitForDownload allows, so the request's own timeout ends
         // the download first.
         LumoConstants::SetRequestTimeoutSeconds(0.3);
         server_.Stall();
       },
       {"Request timeout"}, builtIn.c_str(), "4218637", true},
      {"refused", [&] { LumoConstants::SetServicesUrlOverride("http://127.0.0.1:" + std::to_string(fw::test::ClosedPort())); },
       {"Cannot connect to destination host"}, builtIn.c_str(), "4218637", true},
      {"body is no JSON", [&] { server_.Answer({200, "OK", "<html>oops</html>"}); },
       {"Error in json response format"}, "AllDataJson: <html>oops</html>", "designer-unity", false},
      {"ads off", [&] { server_.Answer({200, "OK", R"({"AllEnabled": "false", "AdIDs": {"AdmobAppID": "x"}})"}); }, {},
       "Ads are Disabled From Server Side", "", false},
      {"switch absent", [&] { server_.Answer({200, "OK", R"({"AdIDs": {"AdmobAppID": "x"}, "AdType": {}})"}); }, {},
       "Ads are Disabled From Server Side", "", false},
      {"no AdIDs", [&] { server_.Answer({200, "OK", R"({"AllEnabled": true, "AdType": {}})"}); },
       {"Error in json response format"}, "Ads are enabled From Server Side", "designer-unity", true},
      {"no AdType", [&] { server_.Answer({200, "OK", R"({"AllEnabled": true, "AdIDs": {"UnityAppID": "1111111"}})"}); }, {},
       "Ads are enabled From Server Side", "1111111", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The "refused" and "time-out" rows change the address and the timeout, so both are reset
    // before arrange() applies the current row's changes.
    LumoConstants::SetServicesUrlOverride(server_.Base());
    LumoConstants::SetRequestTimeoutSeconds(0);
    c.arrange();
    log().Clear();
    events_ = 0;
    LumoAdsManager* m = Download();
    // Ends the stall of the "time-out" row; otherwise the next request to reach this server would
    // be held as well.
    server_.Release();
    // Compares the whole list in order, so an extra or missing error line fails the row too.
    EXPECT_EQ(Errors(), c.errors);
    if (*c.info) {
      EXPECT_TRUE(Logged(c.info)) << c.info;
    }
    EXPECT_EQ(m->_lumoAdNetworkIDS._unityAppID, c.unityId);
    EXPECT_EQ(events_, c.event ? 1 : 0);
    fw::Object::DestroyImmediate(m->gameObject());
  }
}

TEST_F(AdsDownloadTest, RequestAddressNamesThePackageAndARandomNumber) {
  server_.Answer({200, "OK", kGood});
  Download();
  const std::string path = server_.LastPath();
  // rfind with position 0 only matches at the start, so this is a prefix test. For a path ending
  // in "?random=42.5" the text after the first '=' is "42.5", and stod throws if no number stands
  // there.
  EXPECT_EQ(path.rfind("/AdsMediation/com.lumo.ferrowind.json?random=", 0), 0u) << path;
  const std::string number = path.substr(path.find('=') + 1);
  const double value = std::stod(number);
  EXPECT_GE(value, 0.0);
  EXPECT_LE(value, 100.0);
  EXPECT_TRUE(Logged(std::string("AllDataJson: ") + kGood));
}

// Without a chosen domain the download ends with a single error: no request goes out, the built-in
// text is not read, the designer id survives and no event is raised.
TEST_F(AdsDownloadTest, NoServerChosenStopsWithoutRequestOrFallback) {
  LumoAdsManager* m = Download(DomainName::NONE);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Dear Developer Select Domain Name For Cross Promotion"});
  EXPECT_EQ(server_.Requests(), 0);
  EXPECT_EQ(m->_lumoAdNetworkIDS._unityAppID, "designer-unity");
  EXPECT_EQ(events_, 0);
}

TEST_F(AdsDownloadTest, MissingOrBrokenBuiltInText) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(dataDir()) / "assets";
  fs::create_directories(root / "resources");
  // The asset root is global, so the real one is kept and put back at the end for the tests that
  // follow.
  const std::string realRoot = fw::Assets::Root();
  server_.Answer({404, "Not Found", ""});
  struct Case {
    const char* name;
    const char* file;  // null: no built-in text at all
    const char* line;
    bool emptied;
  };
  // With no file the designer id stays as it was, while cut-off JSON is logged and leaves the id
  // empty. Neither raises the event.
  const Case cases[] = {
      {"missing", nullptr, "ReadJsonAdsDataFromFile() Ads Json Data Not Found", false},
      {"broken", "{\"AllEnabled\": tru", "jsonString: {\"AllEnabled\": tru", true},
  };
  fw::Assets::SetRoot(root.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(root / "resources" / "AdsData.txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // manager looks for it.
    if (c.file) std::ofstream(root / "resources" / "AdsData.txt") << c.file;
    // Text loaded earlier, from the real root or by the previous row, could otherwise be served in
    // place of the file just changed.
    fw::Assets::ClearCache();
    log().Clear();
    events_ = 0;
    LumoAdsManager* m = Download();
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(m->_lumoAdNetworkIDS._unityAppID, c.emptied ? "" : "designer-unity");
    EXPECT_EQ(events_, 0);
    fw::Object::DestroyImmediate(m->gameObject());
  }
  fw::Assets::SetRoot(realRoot);
  fw::Assets::ClearCache();
}

TEST_F(AdsDownloadTest, FramesGoOnWhileTheServerStalls) {
  server_.Answer({200, "OK", kGood});
  // The stall must be in place before the manager exists, or the reply could arrive before the
  // checks on the pending state.
  server_.Stall();
  LumoAdsManager* m = MakeServices();
  const auto start = fw::Time::frameCount();
  // Frames run while the server holds the request; the download stays pending.
  for (int i = 0; i < 200 && server_.Requests() == 0; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(server_.Requests(), 1);
  Frames(120);  // two seconds of play with the request still on the wire
  // At least 120 and not exactly 120, because the loop that waited for the request to arrive ran
  // frames as well.
  EXPECT_GE(fw::Time::frameCount() - start, 120u);
  EXPECT_FALSE(m->DownloadFinished());
  EXPECT_EQ(events_, 0);
  EXPECT_FALSE(Logged("Ads are enabled From Server Side"));
  server_.Release();
  WaitForDownload(m);
  EXPECT_TRUE(Logged("Ads are enabled From Server Side"));
  EXPECT_EQ(events_, 1);
}

}  // namespace
