// The services layer's debug log line.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/sdk/LumoLogsManager.h"
#include "tests/support/GameFixture.h"

namespace {

// These tests check the text and level of the lines the log manager writes, and which object its
// static accessor returns. A line is built from the manager's name, the class name of the context
// object and the message, and this empty behaviour supplies a class name to look for. The accessor
// is tried with a manager in the scene, across a scene load, and with none at all.
class LumoAdsManagerStandIn : public fw::Behaviour {};

class LumoLogsManagerTest : public fw::test::GameFixture {
 protected:
  // Points into the log's own list and is null when that is empty, so it is asked for again after
  // every write.
  const fw::LogEntry* Last() { return log().Entries().empty() ? nullptr : &log().Entries().back(); }
};

TEST_F(LumoLogsManagerTest, LineNamesTheContextClassThenTheText) {
  fw::GameObject* object = fw::GameObject::Create("Ads");
  auto* ads = object->AddComponent<LumoAdsManagerStandIn>();
  struct Case {
    const fw::Object* context;
    const char* expected;
  };
  // A null context is allowed and is written as the word null.
  const Case cases[] = {
      {ads, "LumoLogsManager: LumoAdsManagerStandIn: Ads are enabled From Server Side"},
      {object, "LumoLogsManager: GameObject: Ads are enabled From Server Side"},
      {nullptr, "LumoLogsManager: null: Ads are enabled From Server Side"},
  };
  for (const Case& c : cases) {
    log().Clear();
    LumoLogsManager::instance().DebugLog(c.context, "Ads are enabled From Server Side");
    ASSERT_EQ(log().Entries().size(), 1u);
    EXPECT_EQ(Last()->text, c.expected);
    EXPECT_EQ(Last()->level, fw::LogLevel::Info);
  }
  log().Clear();
  LumoLogsManager::instance().DebugLogError(ads, "no network");
  ASSERT_EQ(log().Entries().size(), 1u);
  EXPECT_EQ(Last()->text, "LumoLogsManager: LumoAdsManagerStandIn: no network");
  EXPECT_EQ(Last()->level, fw::LogLevel::Error);
}

TEST_F(LumoLogsManagerTest, InstanceIsTheSceneManagerKeptAcrossLoads) {
  auto* manager = fw::GameObject::Create("Logs")->AddComponent<LumoLogsManager>();
  // Has to come before the first call of instance(), because that read is what moves the manager
  // into the kept scene, where the load below cannot destroy it.
  EXPECT_NE(manager->gameObject()->scene(), engine().keptScene());
  EXPECT_EQ(&LumoLogsManager::instance(), manager);
  EXPECT_EQ(manager->gameObject()->scene(), engine().keptScene());
  LoadScene(1);
  EXPECT_EQ(&LumoLogsManager::instance(), manager);
  log().Clear();
  manager->DebugLog(manager, "kept");
  EXPECT_EQ(Last()->text, "LumoLogsManager: LumoLogsManager: kept");
}

TEST_F(LumoLogsManagerTest, WithoutAManagerLinesStillReachTheLog) {
  LumoLogsManager& detached = LumoLogsManager::instance();
  // With no manager in any scene, instance() still returns a usable object, one that belongs to no
  // game object.
  EXPECT_EQ(detached.gameObject(), nullptr);
  log().Clear();
  detached.DebugLog(nullptr, "still written");
  EXPECT_TRUE(log().Contains(fw::LogLevel::Info, "LumoLogsManager: null: still written"));
  // A manager that appears later is found on the next read.
  auto* manager = fw::GameObject::Create("Logs")->AddComponent<LumoLogsManager>();
  EXPECT_EQ(&LumoLogsManager::instance(), manager);
}

}  // namespace
