// Reading the ads configuration into the manager: the reading rules and what each
// part of the file changes.
#include <gtest/gtest.h>

#include "game/sdk/AdMediationServerController.h"
#include "game/sdk/LumoUtils.h"
#include "tests/sdk/ads/AdsFixture.h"

namespace {

using fw::test::AdsFixture;

// Gives configuration text straight to the reader and checks the manager's fields, without a
// download or a set-up of the networks. Read first puts recognisable designer values into a new
// manager, so that three outcomes can be told apart: a value from the text, a designer value left
// alone, and a blank from the empty configuration. A counter on the static populate event shows
// whether the reader announced its result. The last two tests call the string conversions and the
// address helpers directly.
class AdsConfigReadingTest : public AdsFixture {
 protected:
  AdsConfigReadingTest() {
    AdMediationServerController::onPopulateLumoAdsParmsCallback.Add(&events_, [this] { ++events_; });
  }
  // The event is static and outlives the fixture, so a handler left in it would write to a
  // destroyed counter. The address given here is the key used when adding.
  ~AdsConfigReadingTest() override { AdMediationServerController::onPopulateLumoAdsParmsCallback.Remove(&events_); }

  // Reads `json` into a fresh manager that starts with designer values.
  LumoAdsManager* Read(const std::string& json) {
    // The previous manager goes first, which also ends every reference a test took into it.
    if (manager_) fw::Object::DestroyImmediate(manager_->gameObject());
    manager_ = MakeServices(DomainName::NONE);
    Frames(1);
    // Values are set after the first frame, so nothing the manager does in that frame can
    // overwrite them. The switch starts off and the test mode on, so that the opposite value must
    // come from the text.
    manager_->_AllEnabled = false;
    manager_->_TestMode = true;
    manager_->_lumoAdNetworkIDS._admobAppID = "designer-app";
    manager_->_lumoAdType._lumoBannerMediation._isEnabled = true;
    manager_->_lumoAdType._lumoBannerMediation._adNetworkName = {AdNetworkName::MOPUB};
    // Log and counter are reset last, so they hold only what the reading itself produces.
    log().Clear();
    events_ = 0;
    AdMediationServerController::Instance().populateLumoAdsParamsFromFile(json, *manager_);
    return manager_;
  }

  int events_ = 0;
  LumoAdsManager* manager_ = nullptr;
};

TEST_F(AdsConfigReadingTest, MasterSwitchReadingRules) {
  struct Case {
    const char* value;  // JSON text of "AllEnabled", or null for absent
    bool on;
  };
  // The switch is off for false, for the word false in the capitals tried here, for an empty text,
  // for null and when absent. Other values turn it on, including the texts "0" and "no".
  const Case cases[] = {
      {"true", true},    {"\"1\"", true},      {"\"0\"", true},   {"\"yes\"", true},  {"\"no\"", true},
      {"1", true},       {"\" TRUE \"", true}, {"false", false},  {"\"FALSE\"", false}, {"\"False\"", false},
      {"\"\"", false},   {"null", false},      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(absent)");
    const std::string json = std::string("{") + (c.value ? std::string("\"AllEnabled\": ") + c.value + ", " : "") +
                             "\"AdIDs\": {}, \"AdType\": {}}";
    LumoAdsManager* m = Read(json);
    EXPECT_EQ(m->_AllEnabled, c.on);
    // The event is raised only when ads are on.
    EXPECT_EQ(events_, c.on ? 1 : 0);
    EXPECT_EQ(Logged(c.on ? "Ads are enabled From Server Side" : "Ads are Disabled From Server Side"), true);
    if (!c.on) {
      // The empty configuration replaced the designer values.
      EXPECT_TRUE(m->_LumoLogs);
      EXPECT_FALSE(m->_TestMode);
      EXPECT_EQ(m->_lumoAdNetworkIDS._admobAppID, "");
      EXPECT_FALSE(m->_lumoAdType._lumoBannerMediation._isEnabled);
      // The size stays 0 here and does not fall back to Banner. No Pennant size belongs to 0, as
      // the conversion test below shows.
      EXPECT_EQ(static_cast<int>(m->_lumoAdType._lumoBannerMediation._size), 0);
      EXPECT_TRUE(m->_lumoAdType._lumoBannerMediation._adNetworkName.empty());
    }
  }
}

TEST_F(AdsConfigReadingTest, FullConfigurationFillsEveryRecord) {
  // Every id has its own value, so a swap between two fields would be noticed. Enabled is given
  // once as text and once as a boolean, and BanerAd is the spelling the reader looks for.
  LumoAdsManager* m = Read(R"({
    "LumoLogs": true, "AllEnabled": true, "TestMode": false,
    "AdIDs": {"AdmobAppID": "app", "AdmobBannerID": "b", "AdmobInterstitialID": "i", "AdmobRewardedID": "r",
              "AdmobNativeRectID": "n", "UnityAppID": "1234567", "FBBannerID": "fb1", "FBInterID": "fb2",
              "FBRewardedID": "fb3", "ISAPPID": "is", "AppLovinSDKKey": "al", "MopubBannerID": "m1",
              "MopubInterstitialID": "m2", "MopubRewardedID": "m3", "VungleAppID": "never-read"},
    "AdType": {
      "BanerAd": {"Enabled": "true", "Position": "BottomRight", "Size": "Leaderboard", "Network": ["Unity", "Admob"]},
      "Interstitial": {"placeholder": {"Location2": {"Network": ["LumoAds"]}, "MainMenuPlay": {"Network": ["Admob", "Facebook"]}}},
      "Rewarded": {"placeholder": {"RewardedLocation1": {"Network": ["Unity"]}}},
      "NativeRect": {"Enabled": true, "Position": "TopLeft", "Size": "MediumRectangle", "Network": ["Admob"]}
    }})");
  EXPECT_EQ(events_, 1);
  EXPECT_TRUE(m->_LumoLogs);
  EXPECT_TRUE(m->_AllEnabled);
  EXPECT_FALSE(m->_TestMode);
  const LumoAdNetworkIDS& ids = m->_lumoAdNetworkIDS;
  EXPECT_EQ(ids._admobAppID, "app");
  EXPECT_EQ(ids._admobNativeRectID, "n");
  EXPECT_EQ(ids._unityAppID, "1234567");
  EXPECT_EQ(ids._fbRewardedID, "fb3");
  EXPECT_EQ(ids._ISAPPID, "is");
  EXPECT_EQ(ids._AppLovinSDKKey, "al");
  EXPECT_EQ(ids._MopubRewardedID, "m3");
  EXPECT_EQ(ids._VungleAppID, "") << "the configuration never fills the Vungle id";
  const LumoBannerMediation& banner = m->_lumoAdType._lumoBannerMediation;
  EXPECT_TRUE(banner._isEnabled);
  EXPECT_EQ(banner._position, BannerPosition::BottomRight);
  EXPECT_EQ(banner._size, BannerSize::Leaderboard);
  // The order of the list must survive, because the first network is the one that owns the banner.
  EXPECT_EQ(banner._adNetworkName, (std::vector<AdNetworkName>{AdNetworkName::UNITY, AdNetworkName::ADMOB}));
  const auto& inter = m->_lumoAdType._lumoInterstitialMediation._placeHolder;
  // Stops on a wrong count, because the entries are indexed below.
  ASSERT_EQ(inter.size(), 2u);
  EXPECT_EQ(inter[0]._placeholderName, PlaceholderName::Location2) << "document order";
  EXPECT_EQ(inter[0]._adNetworkName, std::vector<AdNetworkName>{AdNetworkName::LUMOADS});
  EXPECT_EQ(inter[1]._placeholderName, PlaceholderName::MainMenuPlay);
  EXPECT_EQ(inter[1]._adNetworkName, (std::vector<AdNetworkName>{AdNetworkName::ADMOB, AdNetworkName::FACEBOOK}));
  const auto& rewarded = m->_lumoAdType._lumoRewardedMediation._placeHolder;
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0]._placeholderName, PlaceholderName::RewardedLocation1);
  const LumoNativeRectMediation& rect = m->_lumoAdType._lumoNativeRectMediation;
  EXPECT_TRUE(rect._isEnabled);
  EXPECT_EQ(rect._position, BannerPosition::TopLeft);
  EXPECT_EQ(rect._size, BannerSize::MediumRectangle);
  // The log flag is reported before any other part of the configuration.
  EXPECT_EQ(Lines().front(), "LumoLogs are enabled From Server Side");
}

TEST_F(AdsConfigReadingTest, FormatValuesFallBackByTheReadingRules) {
  struct Case {
    const char* banner;  // the "BanerAd" member's JSON, or null for absent
    BannerPosition position;
    BannerSize size;
    std::vector<AdNetworkName> networks;
    bool enabled;
  };
  // An unknown text falls back to Top or Banner. In a list every entry keeps its place: 1, null,
  // Vungle and admob all become NONE, so the third case still has four networks. A Network that is
  // not a list gives no networks, and a missing Enabled means off.
  const Case cases[] = {
      {R"({"Enabled": true, "Position": "Center", "Size": "Huge", "Network": ["Vungle", "Admob"]})",
       BannerPosition::Top, BannerSize::Banner, {AdNetworkName::NONE, AdNetworkName::ADMOB}, true},
      {R"({"Enabled": "0", "Position": "topcentre", "Network": "Admob"})", BannerPosition::Top, BannerSize::Banner, {}, true},
      {R"({"Position": "BottomCentre", "Size": "SmartBanner", "Network": [1, null, "Mopub", "admob"]})",
       BannerPosition::Bottom, BannerSize::SmartBanner,
       {AdNetworkName::NONE, AdNetworkName::NONE, AdNetworkName::MOPUB, AdNetworkName::NONE}, false},
      {R"("not an object")", BannerPosition::Top, BannerSize::Banner, {}, false},
      {nullptr, BannerPosition::Top, BannerSize::Banner, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner ? c.banner : "(absent)");
    // Without a banner the text still has an empty AdType. That resets the banner to the fallback
    // values, whereas a missing AdType would keep the designer's.
    const std::string json = std::string(R"({"AllEnabled": true, "AdIDs": {}, "AdType": {)") +
                             (c.banner ? std::string("\"BanerAd\": ") + c.banner : "") + "}}";
    // The reference points into the current manager and is valid only until the next Read.
    const LumoBannerMediation& b = Read(json)->_lumoAdType._lumoBannerMediation;
    EXPECT_EQ(b._isEnabled, c.enabled);
    EXPECT_EQ(b._position, c.position);
    EXPECT_EQ(b._size, c.size);
    EXPECT_EQ(b._adNetworkName, c.networks);
  }
}

TEST_F(AdsConfigReadingTest, UnknownPlacementBecomesNoneAndMatchesNoRequest) {
  // Ads are switched on, since otherwise the request at the end would stop at the master switch
  // before it looked for a placement.
  LumoAdsManager* m = Read(R"({"AllEnabled": true, "AdIDs": {}, "AdType": {
      "Interstitial": {"placeholder": {"Bogus": {"Network": ["Admob"]}, "mainmenuplay": {"Network": ["Admob"]}}}}})");
  const auto& inter = m->_lumoAdType._lumoInterstitialMediation._placeHolder;
  // Unknown placements are not dropped: both entries stay in the list under NONE.
  ASSERT_EQ(inter.size(), 2u);
  EXPECT_EQ(inter[0]._placeholderName, PlaceholderName::NONE);
  EXPECT_EQ(inter[1]._placeholderName, PlaceholderName::NONE) << "comparisons are case-sensitive";
  log().Clear();
  m->ShowInterstitial(PlaceholderName::MainMenuPlay);
  EXPECT_TRUE(Logged("ShowInterstitial(): PlaceholderName MainMenuPlay Not Found Write in Json Server File or in Code"));
}

TEST_F(AdsConfigReadingTest, MissingPartsKeepWhatWasThere) {
  struct Case {
    const char* name;
    const char* json;
    // The first three tell which designer values survive, event whether the populate event is
    // raised, and idsError whether the format error is logged.
    bool idsKept, formatsKept, testModeKept, event, idsError;
  };
  // The parts are read independently. Missing or null AdIDs log the error, yet AdType is still
  // read and the event raised. A missing AdType is the reverse: the ids are taken over, no error
  // is logged and no event follows.
  const Case cases[] = {
      {"no AdIDs", R"({"AllEnabled": true, "TestMode": false, "AdType": {}})", true, false, false, true, true},
      {"no AdType", R"({"AllEnabled": true, "TestMode": false, "AdIDs": {"AdmobAppID": "x"}})", false, true, false, false,
       false},
      {"no TestMode", R"({"AllEnabled": true, "AdIDs": {}, "AdType": {}})", false, false, true, true, false},
      {"AdIDs null", R"({"AllEnabled": true, "TestMode": false, "AdIDs": null, "AdType": {}})", true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LumoAdsManager* m = Read(c.json);
    EXPECT_TRUE(m->_AllEnabled);
    EXPECT_EQ(m->_lumoAdNetworkIDS._admobAppID == "designer-app", c.idsKept);
    // The designer value is true and an empty AdType reads as false, so this one flag shows
    // whether the formats were kept.
    EXPECT_EQ(m->_lumoAdType._lumoBannerMediation._isEnabled, c.formatsKept);
    EXPECT_EQ(m->_TestMode, c.testModeKept);
    EXPECT_EQ(events_, c.event ? 1 : 0);
    EXPECT_EQ(Errors(), c.idsError ? std::vector<std::string>{"Error in json response format"} : std::vector<std::string>{});
  }
}

TEST_F(AdsConfigReadingTest, LogsFlagIsRecordedOnly) {
  LumoAdsManager* m = Read(R"({"LumoLogs": false, "AllEnabled": true, "AdIDs": {}, "AdType": {}})");
  EXPECT_FALSE(m->_LumoLogs);
  EXPECT_EQ(Lines().front(), "LumoLogs are Disabled From Server Side");
  log().Clear();
  // The placement is not configured, so the request does nothing but log a single line, which must
  // appear although the flag is off.
  m->ShowInterstitial(PlaceholderName::Location3);
  EXPECT_EQ(Lines().size(), 1u) << "the debug log stays on";
}

TEST_F(AdsConfigReadingTest, TextThatDoesNotParseInstallsTheEmptyConfiguration) {
  // Covers an empty text, an unclosed object, a trailing comma, an unclosed list and bytes that
  // are not UTF-8.
  for (const char* text : {"", "{", "{\"AllEnabled\": true,}", "[1, 2", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    LumoAdsManager* m = Read(text);
    EXPECT_FALSE(m->_AllEnabled);
    // The designer's true is overwritten: unlike a missing part, a text that does not parse keeps
    // nothing of what was there.
    EXPECT_FALSE(m->_TestMode);
    EXPECT_EQ(m->_lumoAdNetworkIDS._admobAppID, "");
    EXPECT_FALSE(m->_lumoAdType._lumoBannerMediation._isEnabled);
    EXPECT_EQ(events_, 0);
    // The values end up as with the master switch off, but without the line that reports it.
    EXPECT_TRUE(Lines().empty());
  }
}

TEST_F(AdsConfigReadingTest, StringForms) {
  EXPECT_EQ(LumoUtils::GetNetworkNameEnumFromString("Admob"), AdNetworkName::ADMOB);
  EXPECT_EQ(LumoUtils::GetNetworkNameEnumFromString("IronSource"), AdNetworkName::IRONSOURCE);
  EXPECT_EQ(LumoUtils::GetNetworkNameEnumFromString("Vungle"), AdNetworkName::NONE);
  // Names must match exactly; the trailing space is not trimmed.
  EXPECT_EQ(LumoUtils::GetNetworkNameEnumFromString("Unity "), AdNetworkName::NONE);
  EXPECT_EQ(LumoUtils::GetPlaceholderNameEnumFromString("RewardedLocation3"), PlaceholderName::RewardedLocation3);
  EXPECT_EQ(LumoUtils::GetPlaceholderNameEnumFromString("NONE"), PlaceholderName::NONE);
  // Takes the values 0 to 19 to their names and back, so a name missing from the conversion, or
  // mapped to another value, fails here.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(LumoUtils::GetPlaceholderNameEnumFromString(MemberName(static_cast<PlaceholderName>(i))),
              static_cast<PlaceholderName>(i));
  // Zero is the size left by the empty configuration; it converts to no size, which a Pennant
  // banner reports as a failed load.
  EXPECT_EQ(LumoUtils::GetAdmobBannerSizeFromLumoBannerSize(static_cast<BannerSize>(0)), std::nullopt);
  EXPECT_EQ(LumoUtils::GetAdmobBannerSizeFromLumoBannerSize(BannerSize::IABBanner), fw::PennantAdSize::IABBanner);
  EXPECT_EQ(LumoUtils::GetAdmobBannerPosFromLumoBannerPos(BannerPosition::Center), fw::PennantAdPosition::TopRight);
  EXPECT_EQ(LumoUtils::GetAdmobBannerPosFromLumoBannerPos(BannerPosition::BottomLeft), fw::PennantAdPosition::BottomLeft);
}

TEST_F(AdsConfigReadingTest, ServerBaseAddresses) {
  LumoConstants::SetServicesUrlOverride("");
  for (DomainName d : {DomainName::TALVERIN_DOT_COM, DomainName::ORMSTAD_DOT_COM, DomainName::BRELLOCK_DOT_COM,
                       DomainName::QUENTARO_DOT_COM}) {
    const std::string base = LumoUtils::GetDomainStringFromEnum(d);
    // rfind with position 0 looks at the start only, so this tests for a prefix.
    EXPECT_EQ(base.rfind("https://", 0), 0u) << base;
    // The closing slash is needed because the path of the configuration is appended directly to
    // the base.
    EXPECT_EQ(base.back(), '/') << base;
  }
  EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(DomainName::NONE), "");
  // Given without a closing slash, which the lookup adds. The override replaces the address of a
  // chosen server but does not supply one for NONE.
  LumoConstants::SetServicesUrlOverride("http://127.0.0.1:8123");
  EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(DomainName::ORMSTAD_DOT_COM), "http://127.0.0.1:8123/");
  EXPECT_EQ(LumoUtils::GetDomainStringFromEnum(DomainName::NONE), "") << "no server chosen stays an error";
  const std::string url = AdMediationServerController::ConfigurationUrl("https://x.example/");
  EXPECT_EQ(url.rfind("https://x.example/AdsMediation/com.lumo.ferrowind.json?random=", 0), 0u) << url;
  // Two requests with the same base must differ, so the number in the query has to change from
  // call to call.
  EXPECT_NE(url, AdMediationServerController::ConfigurationUrl("https://x.example/")) << "the query differs";
}

}  // namespace
