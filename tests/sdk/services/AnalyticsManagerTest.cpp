// The analytics manager: configuration download and its outcomes, event names and
// the gates every event passes.
#include <climits>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/system/Application.h"
#include "game/sdk/AnalyticsHandler.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoAnalyticsServerController.h"
#include "packages/analytics_service/AnalyticsService.h"
#include "packages/json_node/JsonNode.h"
#include "tests/sdk/services/ServicesFixture.h"

namespace fw::test {
namespace {

// Exercises the analytics manager from configuration download to sent events, using a local server
// and the analytics service's own record of what it logged. StartManager builds a manager with
// designer values and steps until its first run ends; the tests then compare the switches, the
// key, the service state and the events. An event is sent only if analytics are enabled, a key is
// present and the manager belongs to a scene object, and the tests close these gates one by one.
// The service's state is static, so tests that start several managers reset it in between.
const std::string kConfigPath = "/LumoAnalytics/com.lumo.ferrowind.json";
const std::string kManager = "LumoAnalyticsManager";

class AnalyticsManagerTest : public ServicesFixture {
 protected:
  // A manager under a services root, started, with its first run finished.
  LumoAnalyticsManager* StartManager(int domain = 1, bool designerEnabled = false, const std::string& designerKey = "") {
    GameObject* root = MakeServicesRoot(domain);
    GameObject* holder = GameObject::Create("LumoServices", root->transform());
    // The holder stays inactive while the component is added and given its designer values, so the
    // first run begins with them in place once the holder is switched on.
    holder->SetActive(false);
    auto* manager = holder->AddComponent<LumoAnalyticsManager>();
    manager->_AnalyticsEnabled = designerEnabled;
    manager->_adAnalyticsIDS._FlurryID = designerKey;
    holder->SetActive(true);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(RunUntil([&] { return manager->StartupFinished(); })) << "first run did not finish";
    return manager;
  }
  static std::vector<std::string> Sent() { return AnalyticsService::LoggedEvents(); }
  // The expected events in sending order: package, version, then the domain that StartManager's
  // default of 1 selects.
  static std::vector<std::string> StartupEvents() {
    return {"GameLaunch_com.lumo.ferrowind", std::string("VersionNo_") + Application::version(),
            "DomainName_TALVERIN_DOT_COM"};
  }
};

TEST_F(AnalyticsManagerTest, EventNamesFollowTheVocabulary) {
  struct Case {
    int value;
    int number;
    const char* name;
  };
  // The number matters only to names that carry one: GameLaunch ignores its 9, while player,
  // weapon, bundle, level and gamemode names include it. The sign is dropped, so -3 gives
  // weapon_3. INT_MIN gives 2147483648, which does not fit in a 32-bit int, so the sign has to be
  // removed in a wider type. Values outside the vocabulary, such as 40 and -1, give
  // "unrecognized".
  const Case cases[] = {
      {0, 0, "DomainName"},           {2, 9, "GameLaunch"},          {3, 0, "play_btn_click"},
      {11, 0, "help_ban_click"},      {13, 0, "watch_video_UnlcokLVL"},
      {15, 7, "player_7_purchased"},  {19, -3, "weapon_3_purchased"}, {20, 12, "weapon_12_selected"},
      {25, 2, "iap_bundle_2_purchased"}, {28, 0, "level_0_complete"}, {29, 1, "gamemode_1_selected"},
      {32, 0, "OnApplicationQuit"},   {40, 0, "unrecognized"},       {-1, 0, "unrecognized"},
      {16, INT_MIN, "player_2147483648_selected"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LumoAnalyticsManager::getStringFromEventType(static_cast<LumoAnalyticsEvent>(c.value), c.number), c.name)
        << "value " << c.value << ", number " << c.number;
  }
}

TEST_F(AnalyticsManagerTest, ConfigurationStartsTheServiceThenTheStartupEventsFollowInOrder) {
  // The switch is sent as the string "TRUE" and DebugMode as a real boolean, so this also covers a
  // switch given as upper-case text.
  server().Route(kConfigPath, HttpReply(200, "OK", R"({"AnalyticsEnabled": "TRUE", "DebugMode": true,
      "AnalyticsIDs": {"FlurryID": "KEY42KEY42", "OneSignalID": "sig"}})"));
  LumoAnalyticsManager* manager = StartManager();

  EXPECT_TRUE(manager->_AnalyticsEnabled);
  EXPECT_EQ(manager->_adAnalyticsIDS._OneSignalID, "sig");
  ASSERT_TRUE(AnalyticsService::IsStarted());
  EXPECT_EQ(AnalyticsService::ApiKey(), "KEY42KEY42");
  EXPECT_TRUE(AnalyticsService::Options().crashReporting);
  // DebugMode from the configuration shows up here as the service's logging switch and verbose
  // level.
  EXPECT_TRUE(AnalyticsService::Options().logEnabled);
  EXPECT_EQ(AnalyticsService::Options().logLevel, AnalyticsOptions::LogLevel::Verbose);
  EXPECT_EQ(Sent(), StartupEvents());
  EXPECT_TRUE(Logged(kManager, "Analytics are enabled From Server Side"));
  EXPECT_TRUE(Logged(kManager, "LumoAnalytics EVENT: GameLaunch_com.lumo.ferrowind"));

  // One request, of the documented form, with a random number in 0..100.
  const std::vector<std::string> requests = server().Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string prefix = kConfigPath + "?random=";
  // An ASSERT, since the substr below relies on the prefix being there. What follows it must parse
  // as a number, for example "?random=37.2" gives 37.2.
  ASSERT_EQ(requests[0].rfind(prefix, 0), 0u) << requests[0];
  const float random = std::stof(requests[0].substr(prefix.size()));
  EXPECT_GE(random, 0.0f);
  EXPECT_LE(random, 100.0f);

  // One JSON line per event in the analytics file.
  std::ifstream file(analyticsFile);
  std::vector<std::string> names;
  // Each line is parsed as a JSON document of its own, so file order can be compared directly with
  // sending order.
  for (std::string line; std::getline(file, line);) names.push_back(*JsonNode::Parse(line)["event"].AsString());
  EXPECT_EQ(names, StartupEvents());

  log().Clear();
  // Quitting sends one more event through the same gates, and it has to be the last one recorded.
  engine().Quit();
  EXPECT_EQ(Sent().back(), "OnApplicationQuit");
}

// What each configuration leaves behind, starting from designer values: analytics
// off, echo off, key "DESIGNER".
TEST_F(AnalyticsManagerTest, ConfigurationOutcomes) {
  struct Case {
    const char* name;
    HttpReply reply;
    bool enabled, debug;
    const char* key;
    bool started;
    std::vector<std::string> logs;  // debug-log texts that must appear
  };
  const std::string builtIn = "FERROWIND00000000000";
  // A disabled reply stops before the other fields: DebugMode true is ignored and the designer key
  // stays. An empty key leaves analytics enabled but the service unstarted, so events are echoed
  // yet not sent. Missing ids log an error, and the designer key still starts the service. A 404
  // or an oversized body falls back to the built-in configuration, while a 200 reply that is not
  // JSON does not. The oversized body is a single byte over the limit.
  const std::vector<Case> cases = {
      {"disabled", HttpReply(200, "OK", R"({"AnalyticsEnabled": false, "DebugMode": true, "AnalyticsIDs": {"FlurryID": "K"}})"),
       false, false, "DESIGNER", false,
       {"Analytics are Disabled From Server Side", "Analytics are disabled From Server"}},
      {"no key", HttpReply(200, "OK", R"({"AnalyticsEnabled": true, "DebugMode": true, "AnalyticsIDs": {"FlurryID": ""}})"),
       true, true, "", false, {"LumoAnalytics EVENT: GameLaunch_com.lumo.ferrowind", "Flurry Id empty"}},
      {"no ids", HttpReply(200, "OK", R"({"AnalyticsEnabled": true})"), true, false, "DESIGNER", true,
       {"Error in json response format"}},
      {"not found", HttpReply(404, "Not Found", "gone"), true, false, builtIn.c_str(), true,
       {"HTTP/1.1 404 Not Found", "Package Name: com.lumo.ferrowind.json not Found On Server", "jsonString: "}},
      {"not json", HttpReply(200, "OK", "<html>maintenance</html>"), false, false, "DESIGNER", false,
       {"AllJsonData: <html>maintenance</html>", "Error in json response format"}},
      {"too large", HttpReply(200, "OK", std::string(WebRequestOptions::kTextMaxBytes + 1, ' ')), true, false,
       builtIn.c_str(), true, {"Response too large (over 1048576 bytes)", "jsonString: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the started state and recorded events of the previous row, which would otherwise
    // count towards this one.
    AnalyticsService::Reset();
    log().Clear();
    server().Route(kConfigPath, c.reply);
    LumoAnalyticsManager* manager = StartManager(1, false, "DESIGNER");
    EXPECT_EQ(manager->_AnalyticsEnabled, c.enabled);
    EXPECT_EQ(manager->_DebugMode, c.debug);
    EXPECT_EQ(manager->_adAnalyticsIDS._FlurryID, c.key);
    EXPECT_EQ(AnalyticsService::IsStarted(), c.started);
    // Without a started service the list must be empty, even in rows where the manager echoed the
    // events to its log.
    EXPECT_EQ(Sent(), c.started ? StartupEvents() : std::vector<std::string>{});
    for (const std::string& text : c.logs) {
      // Only the start of an entry has to match, so "jsonString: " is enough without repeating the
      // built-in text.
      bool found = false;
      for (const LogEntry& e : log().Entries())
        found = found || e.text.rfind("LumoLogsManager: " + kManager + ": " + text, 0) == 0;
      EXPECT_TRUE(found) << "missing: " << text;
    }
    // The manager's holder is a child of the services root, so destroying the root removes both
    // before the next row builds new ones.
    Object::DestroyImmediate(GameObject::Find("LumoAllPlugins"));
  }
}

// A disabling reply does not write the manager's own switch: it stays at the designer's true, and
// the service simply never starts. The switch is then turned off by hand to show that LogEvent
// refuses with one log line and sends nothing.
TEST_F(AnalyticsManagerTest, DisabledConfigurationRefusesEveryLaterEvent) {
  server().Route(kConfigPath, HttpReply(200, "OK", R"({"AnalyticsEnabled": false})"));
  LumoAnalyticsManager* manager = StartManager(1, true, "DESIGNERKEY");
  // The designer's switch stays on and no ready event was raised: nothing started.
  EXPECT_TRUE(manager->_AnalyticsEnabled);
  EXPECT_FALSE(AnalyticsService::IsStarted());
  manager->_AnalyticsEnabled = false;
  log().Clear();
  manager->LogEvent(LumoAnalyticsEvent::LevelComplete);
  EXPECT_EQ(LoggedCount(kManager, "Analytics are disabled From Server"), 1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsManagerTest, UnreachableServerAndNoServerChosen) {
  // Nothing listens on this port, so the connection is refused and the manager takes its built-in
  // configuration.
  LumoConstants::SetServicesUrlOverride("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  LumoAnalyticsManager* manager = StartManager();
  EXPECT_TRUE(Logged(kManager, "Cannot connect to destination host"));
  EXPECT_TRUE(AnalyticsService::IsStarted()) << "the built-in configuration turns analytics on";
  EXPECT_EQ(AnalyticsService::ApiKey(), "FERROWIND00000000000");
  EXPECT_EQ(Sent().size(), 3u);
  // Removes the first manager with its whole services root, so the second half sees only the one
  // it starts itself.
  Object::DestroyImmediate(manager->transform()->root()->gameObject());

  AnalyticsService::Reset();
  log().Clear();
  LumoConstants::SetServicesUrlOverride(server().BaseUrl());
  StartManager(0);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "LumoLogsManager: LumoAnalyticsManager: Dear Developer Select Domain Name"));
  // Holds for the whole test: the first half went to the closed port, and with domain 0 no request
  // is made.
  EXPECT_TRUE(server().Requests().empty());
  // Three refusals, one for each start-up event, as analytics stay off without a configuration.
  EXPECT_EQ(LoggedCount(kManager, "Analytics are disabled From Server"), 3) << "the start-up events still pass the gate";
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsManagerTest, ManagerOutsideAnySceneLogsAndSendsNothing) {
  AnalyticsService::Start({}, "KEY");
  // A plain local object, attached to no GameObject. The service is started, the switch on and the
  // key set, so the lack of a scene object is the only thing left to stop the event.
  LumoAnalyticsManager plain;
  plain._AnalyticsEnabled = true;
  plain._adAnalyticsIDS._FlurryID = "KEY";
  plain.LogEvent("rateus_yes");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "LumoLogsManager: LumoAnalyticsManager: LOAD SPLASH SCREEN ANALYTICS NOT WORKING..."));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsManagerTest, DownloadNeverBlocksAFrame) {
  server().Route(kConfigPath, HttpReply(200, "OK", R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "K1"}})"));
  // Held before the manager is created, so the answer cannot slip through ahead of the checks.
  server().Hold(kConfigPath);
  GameObject* root = MakeServicesRoot();
  auto* manager = GameObject::Create("LumoServices", root->transform())->AddComponent<LumoAnalyticsManager>();
  ASSERT_TRUE(RunUntil([&] { return server().Count(kConfigPath) == 1; }));
  // The server holds its answer: frames go on and the manager waits.
  const auto before = Time::frameCount();
  Frames(30);
  // Exactly 30, because the count is taken after the request has arrived and only these frames run
  // in between.
  EXPECT_EQ(Time::frameCount(), before + 30);
  EXPECT_FALSE(manager->StartupFinished());
  EXPECT_TRUE(Sent().empty());
  server().Release();
  ASSERT_TRUE(RunUntil([&] { return manager->StartupFinished(); }));
  EXPECT_EQ(Sent(), StartupEvents());
}

TEST_F(AnalyticsManagerTest, HandlerStartsTheServiceWithItsOwnKey) {
  auto* handler = GameObject::Create("Analytics")->AddComponent<AnalyticsHandler>();
  // The Ref turns false once its object is destroyed, which is how the loss of the second handler
  // is seen without touching a dead pointer.
  Ref<AnalyticsHandler> second(GameObject::Create("Analytics2")->AddComponent<AnalyticsHandler>());
  Frames(1);
  EXPECT_EQ(AnalyticsHandler::Instance.Get(), handler);
  EXPECT_FALSE(second) << "a second handler destroys its object";
  ASSERT_TRUE(AnalyticsService::IsStarted());
  EXPECT_EQ(AnalyticsService::ApiKey(), AnalyticsHandler::kPlaceholderApiKey);
  EXPECT_TRUE(AnalyticsService::Options().logEnabled);
  handler->LogEvent("shop_open");
  // The whole record is this one event: the handler starts the service by itself and sends none of
  // the manager's start-up events.
  EXPECT_EQ(Sent(), std::vector<std::string>{"shop_open"});
}

}  // namespace
}  // namespace fw::test
