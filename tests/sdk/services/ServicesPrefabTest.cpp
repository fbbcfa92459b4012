// The splash scene places the services under the object it keeps across scene loads.
#include <gtest/gtest.h>

#include "game/sdk/CrossPromoBanner.h"
#include "game/sdk/CrossPromoClientController.h"
#include "game/sdk/CrossPromoInterstitial.h"
#include "game/sdk/CrossPromotionServerController.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "packages/analytics_service/AnalyticsService.h"
#include "tests/sdk/services/ServicesFixture.h"

namespace fw::test {
namespace {

class ServicesPrefabTest : public ServicesFixture {};

TEST_F(ServicesPrefabTest, SplashPlacesTheServicesAndTheyOutliveTheSplash) {
  LoadScene(0);
  LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance();
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(analytics->gameObject()->Path(), "LumoAllPlugins/LumoServices");
  EXPECT_NE(FindType<CrossPromotionServerController>(), nullptr);
  ASSERT_TRUE(CrossPromoInterstitial::Instance && CrossPromoBanner::Instance && CrossPromoClientController::Instance);
  EXPECT_EQ(CrossPromoClientController::Instance->_crossPromoModel.size(), 4u);

  // Nothing is served: the analytics fall back to the built-in text, cross promotion
  // stops at the group request.
  ASSERT_TRUE(RunUntil([&] { return analytics->StartupFinished(); }));
  EXPECT_EQ(AnalyticsService::LoggedEvents().size(), 3u);
  EXPECT_TRUE(RunUntil([&] { return Logged("CrossPromotionServerController", "HTTP/1.1 404 Not Found"); }));
  EXPECT_FALSE(CrossPromoInterstitial::Instance->isLoaded());

  LoadScene(1);
  EXPECT_EQ(LumoAnalyticsManager::Instance(), analytics);
  EXPECT_EQ(analytics->gameObject()->scene(), engine().keptScene());
  EXPECT_TRUE(CrossPromoInterstitial::Instance);
}

}  // namespace
}  // namespace fw::test
