#pragma once
// ServicesFixture: a headless game fixture with a real HTTP server on 127.0.0.1 that
// stands for the configuration server. Every services download goes to it (the
// services URL override); the analytics service writes into the test's data folder.
//
//   server().Route("/CrossPromotion/MoreApps.json", fw::test::HttpReply(200, "OK", R"({...})"));
//   MakeServicesRoot();                 // LumoAllPluginsDonotDestroy on TALVERIN_DOT_COM
//   ASSERT_TRUE(RunUntil([&] { return ...; }));
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/support/GameFixture.h"

namespace fw::test {

// Answers by path (the query is ignored), 404 for anything else; records every
// request's path with its query. A held path's answer waits until Release().
class ConfigServer {
 public:
  ConfigServer();
  ~ConfigServer();

  void Route(const std::string& path, HttpReply reply);
  // Requests for `path` wait (at most 10 s) until Release.
  void Hold(const std::string& path);
  void Release();

  // Paths with queries, in the order they arrived.
  std::vector<std::string> Requests() const;
  // How many requests had this path (query ignored).
  int Count(const std::string& path) const;
  std::string BaseUrl() const;
  int Port() const { return http_->Port(); }

 private:
  HttpReply Answer(const std::string& pathAndQuery);
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  std::string heldPath_;
  std::map<std::string, HttpReply> routes_;
  std::vector<std::string> requests_;
  std::unique_ptr<LocalHttpServer> http_;
};

class ServicesFixture : public GameFixture {
 protected:
  ServicesFixture();
  ~ServicesFixture() override;

  ConfigServer& server() { return server_; }

  // A root "LumoAllPlugins" with LumoAllPluginsDonotDestroy choosing `domain`.
  GameObject* MakeServicesRoot(int domain = 1);
  // The services prefab (analytics manager, cross-promotion downloader and panels)
  // placed under `parent`.
  GameObject* PlaceServicesPrefab(GameObject* parent);

  // Runs frames (with a 1 ms pause between them, for the network) until `done` holds;
  // false after `wallSeconds`.
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 5.0);

  // Debug-log lines of the services layer, "LumoLogsManager: <class>: <text>".
  bool Logged(const std::string& className, const std::string& text) const;
  int LoggedCount(const std::string& className, const std::string& text) const;

  std::string analyticsFile;

 private:
  ConfigServer server_;
};

}  // namespace fw::test
