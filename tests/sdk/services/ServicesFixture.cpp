/*
 * Runs a small local HTTP server that answers from a table of routes, and points the services'
 * downloads at it for the length of one test. Requests come in through Answer, which records them,
 * may wait while their path is held, and then looks up the reply. The test changes the same
 * routes, hold flag and request list from its own thread, so one mutex guards them. The fixture's
 * helpers build the services objects and step frames in real time until a download has had its
 * effect.
 */
#include "tests/sdk/services/ServicesFixture.h"

#include <chrono>
#include <thread>

#include "engine/core/PrefabStore.h"
#include "engine/net/UrlOpener.h"
#include "engine/system/Application.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoLogsManager.h"
#include "packages/analytics_service/AnalyticsService.h"
#include "packages/native_popup/MessageBoxPlugin.h"

namespace fw::test {

// The server is the last member declared, so the mutex, routes and request list exist before a
// request can call Answer.
ConfigServer::ConfigServer()
    : http_(std::make_unique<LocalHttpServer>([this](const std::string& path) { return Answer(path); })) {}

// A held request is let go first, then the server is taken down while the members Answer uses are
// still alive.
ConfigServer::~ConfigServer() {
  Release();
  http_.reset();
}

void ConfigServer::Route(const std::string& path, HttpReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_.insert_or_assign(path, std::move(reply));
}

// One path is held at a time: a second call replaces the first path.
void ConfigServer::Hold(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  holding_ = true;
  heldPath_ = path;
}

void ConfigServer::Release() {
  {
    // The flag changes under the lock, so a waiter cannot miss the wake-up between testing the
    // flag and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = false;
  }
  released_.notify_all();
}

std::vector<std::string> ConfigServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

int ConfigServer::Count(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  // Without a '?' find gives npos and substr keeps the whole text; "/a.json?v=2" counts for
  // "/a.json".
  for (const std::string& r : requests_)
    if (r.substr(0, r.find('?')) == path) ++n;
  return n;
}

std::string ConfigServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(http_->Port()) + "/"; }

HttpReply ConfigServer::Answer(const std::string& pathAndQuery) {
  const std::string path = pathAndQuery.substr(0, pathAndQuery.find('?'));
  std::unique_lock<std::mutex> lock(mutex_);
  // Recorded before any waiting, so a test can see through Count that a held request has arrived.
  requests_.push_back(pathAndQuery);
  // Waiting gives up the lock, so Route, Count and Release still work meanwhile. The route is
  // looked up afterwards, so one set during the hold is used.
  if (holding_ && path == heldPath_)
    released_.wait_for(lock, std::chrono::seconds(10), [this] { return !holding_; });
  auto it = routes_.find(path);
  if (it == routes_.end()) return HttpReply(404, "Not Found", "no such file");
  return it->second;
}

ServicesFixture::ServicesFixture() {
  analyticsFile = dataDir() + "/state/analytics.jsonl";
  AnalyticsService::Reset();
  AnalyticsService::SetOutputPath(analyticsFile);
  MessageBoxPlugin::ClearShown();
  Application::ClearRecordedUrls();
  // The base constructor has already set the offline address; this replaces it.
  LumoConstants::SetServicesUrlOverride(server_.BaseUrl());
  LumoConstants::SetRequestTimeoutSeconds(5.0);
}

ServicesFixture::~ServicesFixture() {
  // Ends a held answer before the base class takes the engine down.
  server_.Release();
  LumoConstants::SetServicesUrlOverride("");
  LumoConstants::SetRequestTimeoutSeconds(0.0);
  AnalyticsService::Reset();
  AnalyticsService::SetOutputPath("");
}

GameObject* ServicesFixture::MakeServicesRoot(int domain) {
  GameObject* root = GameObject::Create("LumoAllPlugins");
  root->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = static_cast<DomainName>(domain);
  return root;
}

GameObject* ServicesFixture::PlaceServicesPrefab(GameObject* parent) {
  GameObject* prefab = engine().Service<PrefabStore>().Get("prefabs/sdk/LumoServices.json");
  return GameObject::Instantiate(prefab, parent->transform());
}

// Hides the base class's RunUntil. This one measures wall time, because the network does not
// follow game time, and it returns false without adding a test failure.
bool ServicesFixture::RunUntil(const std::function<bool()>& done, double wallSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more, since the last frame may have made the condition true just as time ran out.
  return done();
}

bool ServicesFixture::Logged(const std::string& className, const std::string& text) const {
  return LoggedCount(className, text) > 0;
}

int ServicesFixture::LoggedCount(const std::string& className, const std::string& text) const {
  // The whole line must match; a text that is just part of a longer line does not count.
  const std::string line = "LumoLogsManager: " + className + ": " + text;
  int n = 0;
  for (const LogEntry& e : const_cast<ServicesFixture*>(this)->log().Entries())
    if (e.text == line) ++n;
  return n;
}

}  // namespace fw::test
