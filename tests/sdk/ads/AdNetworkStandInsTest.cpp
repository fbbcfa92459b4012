// The ad-network stand-ins: the fill setting, answers that come later and on the main
// thread, and the overlays they draw.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "packages/admob_ads/AdCallbackQueue.h"
#include "packages/admob_ads/AdFill.h"
#include "packages/admob_ads/PennantAds.h"
#include "packages/admob_ads/PennantBannerView.h"
#include "packages/admob_ads/PennantInterstitial.h"
#include "packages/unity_ads/IMarqueeListener.h"
#include "packages/unity_ads/MarqueeAds.h"
#include "tests/sdk/ads/AdsFixture.h"

namespace {

using fw::test::AdsFixture;

class AdNetworkStandInsTest : public AdsFixture {};

// Records what the Marquee network reports.
struct MarqueeRecorder : fw::IMarqueeListener {
  // All four kinds of report share one list, so a comparison also proves their order, such as an
  // error before its finish.
  std::vector<std::string> events;
  void OnMarqueeReady(const std::string& p) override { events.push_back("ready " + p); }
  void OnMarqueeError(const std::string& m) override { events.push_back("error " + m); }
  void OnMarqueeStart(const std::string& p) override { events.push_back("start " + p); }
  void OnMarqueeFinish(const std::string& p, fw::MarqueeShowResult r) override {
    events.push_back("finish " + p + " " + std::string(fw::MemberName(r)));
  }
};

TEST_F(AdNetworkStandInsTest, FillSettingTexts) {
  struct Case {
    const char* text;
    bool ok;
    fw::AdFill::Mode mode;
    double delay;
  };
  using M = fw::AdFill::Mode;
  // A delay is a whole number of milliseconds from 0 to 3600000: delay:250 answers after 0.25 s,
  // and one millisecond over the hour is refused. A sign, a fraction, a unit or another letter
  // case makes the text invalid.
  const Case cases[] = {
      {"always", true, M::Always, 0},      {"never", true, M::Never, 0},        {"delay:0", true, M::Delay, 0},
      {"delay:250", true, M::Delay, 0.25}, {"delay:3600000", true, M::Delay, 3600}, {"delay:3600001", false, M::Delay, 0},
      {"delay:", false, M::Delay, 0},      {"delay:-5", false, M::Delay, 0},    {"delay:1.5", false, M::Delay, 0},
      {"delay:12ms", false, M::Delay, 0},  {"Always", false, M::Delay, 0},      {"", false, M::Delay, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto fill = fw::AdFill::Parse(c.text, &error);
    // Stops the test on a mismatch, because the branch below dereferences the optional.
    ASSERT_EQ(fill.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(fill->mode, c.mode);
      EXPECT_DOUBLE_EQ(fill->AnswerDelaySeconds(), c.delay);
      EXPECT_EQ(fill->ToString(), c.text);
    } else {
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
    }
  }
  // Sets a known mode first, so that the failed Configure has something definite to leave in
  // place.
  fw::AdFill::Set(*fw::AdFill::Parse("never"));
  EXPECT_FALSE(fw::AdFill::Configure("sometimes"));
  EXPECT_EQ(fw::AdFill::Current().ToString(), "never") << "a bad text leaves the fill as it was";
}

TEST_F(AdNetworkStandInsTest, PennantAnswersLaterOnTheMainThread) {
  fw::AdFill::Configure("delay:500");
  fw::PennantInterstitial early("inter-1");
  std::vector<std::string> events;
  early.OnAdFailedToLoad.Add(&events, [&](const std::string& m) { events.push_back("failed " + m); });
  early.LoadAd({});
  // A refusal is not reported from inside LoadAd either. It arrives one frame later and does not
  // wait for the 500 ms of the fill.
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{std::string("failed ") + fw::PennantAds::kNotInitialised});

  fw::PennantAds::Initialize("app-1");
  fw::PennantInterstitial ad("inter-1");
  events.clear();
  ad.OnAdLoaded.Add(&events, [&](const std::string&) { events.push_back("loaded"); });
  ad.OnAdOpening.Add(&events, [&] { events.push_back("opening"); });
  ad.OnAdClosed.Add(&events, [&] { events.push_back("closed"); });
  ad.LoadAd({});
  // The two waits lie on either side of the 500 ms delay: 0.45 s is too early, 0.55 s in total is
  // enough.
  Seconds(0.45f);
  EXPECT_FALSE(ad.IsLoaded());
  Seconds(0.1f);
  EXPECT_TRUE(ad.IsLoaded());
  ad.Show();
  EXPECT_EQ(events, std::vector<std::string>{"loaded"}) << "opening arrives after Show returned";
  EXPECT_FALSE(ad.IsLoaded()) << "an interstitial is used up by its show";
  Frames(1);
  // The click reports the closing at once: no frame is stepped before the events are compared,
  // while the opening needed one.
  ASSERT_TRUE(fw::ui::UiService::Click(Find("PennantInterstitial/Page/Close")));
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(TryFind("PennantInterstitial"));
  // An ad destroyed with an answer on the way never hears it.
  ad.LoadAd({});
  ad.Destroy();
  // Twice the fill delay, so an answer that was still queued would have arrived by now.
  Seconds(1.0f);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(fw::AdCallbackQueue::Pending(), 0);
}

TEST_F(AdNetworkStandInsTest, PennantBannerPlacesItsStrip) {
  fw::AdFill::Configure("always");
  fw::PennantAds::Initialize("app-1");
  struct Case {
    fw::PennantAdSize size;
    fw::PennantAdPosition position;
    fw::ScreenRect rect;  // on the 1280 × 720 screen
  };
  using S = fw::PennantAdSize;
  using P = fw::PennantAdPosition;
  // Coordinates start at the top left and y grows downwards. A centred banner gets x = (1280 −
  // 320) / 2 = 480; the rectangle at the bottom right gets 1280 − 300 = 980 and 720 − 250 = 470.
  // The smart banner takes the full width.
  const Case cases[] = {
      {S::Banner, P::Top, {480, 0, 320, 50}},
      {S::MediumRectangle, P::BottomRight, {980, 470, 300, 250}},
      {S::Leaderboard, P::Center, {276, 315, 728, 90}},
      {S::SmartBanner, P::Bottom, {0, 670, 1280, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.size));
    fw::PennantBannerView banner("banner-1", c.size, c.position);
    banner.LoadAd({});
    EXPECT_FALSE(banner.Overlay());
    Frames(1);
    ASSERT_TRUE(banner.IsVisible());
    const fw::ScreenRect r = banner.Overlay()->transform()->children().front()->gameObject()
                                 ->GetComponent<fw::ui::RectTransform>()->GetScreenRect();
    EXPECT_EQ(r, c.rect);
  }
  // A banner without a size can be constructed; the error comes as a failed load, one frame after
  // the request.
  fw::PennantBannerView unsized("banner-1", std::nullopt, P::Top);
  std::string failure;
  unsized.OnAdFailedToLoad.Add(&failure, [&](const std::string& m) { failure = m; });
  unsized.LoadAd({});
  Frames(1);
  EXPECT_EQ(failure, fw::PennantAds::kInvalidSize);
}

TEST_F(AdNetworkStandInsTest, MarqueePlacementsAndInitialisation) {
  fw::AdFill::Configure("always");
  MarqueeRecorder listener;
  fw::MarqueeAds::AddListener(&listener);
  fw::MarqueeAds::Load("video");
  // A rejected game id does not use up the single initialisation, so the valid id further down is
  // still accepted.
  fw::MarqueeAds::Initialize("12ab", true);
  Frames(1);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"error Marquee ads: not initialised; cannot load placement video",
                                                       "error Marquee ads: invalid game id \"12ab\""}));
  EXPECT_FALSE(fw::MarqueeAds::IsInitialized());
  fw::MarqueeAds::Initialize("7654321", false);
  fw::MarqueeAds::Initialize("1111111", true);  // ignored: the network initialises once
  EXPECT_EQ(fw::MarqueeAds::GameId(), "7654321");
  listener.events.clear();
  // A refused show gives two reports, an error and a Failed finish, so code that waits for a
  // finish gets one. Reports of all three requests keep the order of the calls.
  fw::MarqueeAds::Show("rewardedVideo");
  fw::MarqueeAds::Load("interstitialX");
  fw::MarqueeAds::Load("rewardedVideo");
  Frames(1);
  EXPECT_EQ(listener.events,
            (std::vector<std::string>{"error Marquee ads: cannot show: placement rewardedVideo is not ready",
                                      "finish rewardedVideo Failed", "error Marquee ads: placement interstitialX does not exist",
                                      "ready rewardedVideo"}));
  listener.events.clear();
  // The show uses up the ready placement and puts the video on screen immediately, before any
  // frame runs.
  fw::MarqueeAds::Show("rewardedVideo");
  EXPECT_FALSE(fw::MarqueeAds::IsReady("rewardedVideo"));
  ASSERT_TRUE(fw::MarqueeAds::ShowingVideo());
  Frames(1);
  ASSERT_TRUE(fw::ui::UiService::Click(Find("MarqueeVideo/Page/Skip")));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo Skipped"}));
  // The recorder is a local variable, so it must leave the static listener list before it goes out
  // of scope.
  fw::MarqueeAds::RemoveListener(&listener);
}

}  // namespace
