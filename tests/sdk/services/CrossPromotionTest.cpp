// Cross promotion: the download chain against a local server, the safe reading of
// the app list and pictures, and the interstitial, banner and icon rotation.
#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/system/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sdk/CrossPromoAppList.h"
#include "game/sdk/CrossPromoBanner.h"
#include "game/sdk/CrossPromoClientController.h"
#include "game/sdk/CrossPromoInterstitial.h"
#include "game/sdk/CrossPromoPictureBudget.h"
#include "game/sdk/CrossPromotionServerController.h"
#include "packages/analytics_service/AnalyticsService.h"
#include "tests/sdk/services/ServicesFixture.h"
#include "tests/support/ResidentMemory.h"

namespace fw::test {
namespace {

// These tests run the cross promotion download chain against a local server and check the parts
// that use its result. A test routes the server's answers first, then calls Start(), then runs
// frames until the controller has gone through group, enable flag and app list to the icon,
// interstitial and banner pictures. The finished lists arrive through three static events, which
// the fixture copies into icons, inters and banners for the checks. The package name check, the
// list reader and the picture budget are also called directly, without the server.
const std::string kCp = "/CrossPromotion/";
const std::string kController = "CrossPromotionServerController";
const std::string kStore = "https://play.google.com/store/apps/details?id=";

std::string Png(int width, int height, Color32 color) {
  const std::vector<std::uint8_t> bytes = ImageCodec::EncodePng(Image::Filled(width, height, color));
  return std::string(bytes.begin(), bytes.end());
}

// The stb writer hands its output over in pieces, so the callback appends to the string passed as
// context. The 4 is the number of bytes per pixel in the source, and 90 is the JPEG quality.
std::string Jpeg(int width, int height, Color32 color) {
  const Image image = Image::Filled(width, height, color);
  std::string out;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
      &out, width, height, 4, image.pixels.data(), 90);
  return out;
}

std::vector<std::string> Packages(const std::vector<AppDetails>& apps) {
  std::vector<std::string> out;
  for (const AppDetails& app : apps) out.push_back(app.packageName);
  return out;
}

class CrossPromotionTest : public ServicesFixture {
 protected:
  // Good answers for the group and the enable flag are set here, so a test adds only the list and
  // the pictures. A test that needs other answers routes the same paths again before it starts the
  // controller.
  CrossPromotionTest() {
    // Analytics come from the built-in text (the analytics path is not served).
    server().Route(kCp + "GroupsController.php", HttpReply(200, "OK", "ShooterGroup"));
    server().Route(kCp + "EnableController.php", HttpReply(200, "OK", "1"));
  }

  // Gives one app a picture of each kind. The sizes differ by kind and the colour by app, so a
  // check can tell from the picture alone whether it ended up in the right list under the right
  // app.
  void ServeApp(const std::string& package, Color32 color) {
    server().Route(kCp + "Icons/" + package + ".png", HttpReply(200, "OK", Png(64, 64, color)));
    server().Route(kCp + "Interstitials/" + package + ".jpg", HttpReply(200, "OK", Jpeg(320, 180, color)));
    server().Route(kCp + "Banner/" + package + ".jpg", HttpReply(200, "OK", Jpeg(364, 45, color)));
  }
  void ServeList(const std::string& json) { server().Route(kCp + "MoreApps.json", HttpReply(200, "OK", json)); }

  // Places the services; records every list the three events carry.
  void Start() {
    // The handlers go in before the prefab is placed, so that no event can be raised unheard. The
    // key is this, which is what the destructor uses to take them out again.
    CrossPromotionServerController::_onCrossPromoIconLoaded.Add(this, [this](const std::vector<AppDetails>& a) { icons.push_back(a); });
    CrossPromotionServerController::_onInterstitialLoaded.Add(this, [this](const std::vector<AppDetails>& a) { inters.push_back(a); });
    CrossPromotionServerController::_onCrossPromoBannerLoaded.Add(this, [this](const std::vector<AppDetails>& a) { banners.push_back(a); });
    services = PlaceServicesPrefab(MakeServicesRoot());
  }
  // Runs even when an ASSERT leaves a test early. The decode hold and the three events are static,
  // so a hold left on or a handler pointing at a dead fixture would reach into the next test.
  ~CrossPromotionTest() override {
    ImageDecodeQueue::Hold(false);
    CrossPromotionServerController::_onCrossPromoIconLoaded.Remove(this);
    CrossPromotionServerController::_onInterstitialLoaded.Remove(this);
    CrossPromotionServerController::_onCrossPromoBannerLoaded.Remove(this);
  }
  // Every picture request of the list answered (or the chain stopped earlier).
  bool AllPicturesAsked(int apps) {
    return server().Count(kCp + "MoreApps.json") == 1 &&
           static_cast<int>(server().Requests().size()) >= 3 + 3 * apps + 1;  // + analytics configuration
  }

  GameObject* services = nullptr;
  // One entry per raised event, not per app: a size of 1 means the event came exactly once, and
  // icons[0][1] is the second app of that one list.
  std::vector<std::vector<AppDetails>> icons, inters, banners;
};

TEST_F(CrossPromotionTest, PackageNamesAreCheckedByTheirForm) {
  struct Case {
    std::string name;
    bool valid;
  };
  // A valid name has at least two parts, and each part starts with a letter, so "com", "com..a"
  // and "com._a" fail while "com.a_" passes. The last two cases mark the length limit: "a." plus
  // 253 letters makes 255 characters and is accepted, one more is refused. The strictness matters
  // because the name becomes part of the picture paths and the store link.
  const Case cases[] = {
      {"com.maker.alpha", true}, {"a.b", true}, {"Com.Maker_2.x9", true}, {"com", false},
      {"com.", false}, {".com.a", false}, {"com..a", false}, {"1com.a", false}, {"com.1a", false},
      {"com.a-b", false}, {"com.a/../b", false}, {"com.a?x=1", false}, {"com.a b", false},
      {"com.a\n", false}, {"", false}, {"com._a", false}, {"com.a_", true},
      {"a." + std::string(253, 'b'), true}, {"a." + std::string(254, 'b'), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CrossPromoAppList::IsValidPackageName(c.name), c.valid) << '"' << c.name << '"';
}

TEST_F(CrossPromotionTest, ChainLoadsEveryPromotedAppButItsOwn) {
  // The app's own package stands second, so the test shows that leaving it out closes the gap
  // without disturbing the order of the others. The app in OtherGroup has no pictures routed and
  // must not turn up at all.
  ServeList(R"({"OtherGroup": ["com.maker.zeta"],
      "ShooterGroup": ["com.maker.alpha", "com.lumo.ferrowind", "com.maker.beta", "com.maker.gamma"]})");
  ServeApp("com.maker.alpha", {255, 0, 0, 255});
  ServeApp("com.maker.beta", {0, 255, 0, 255});
  ServeApp("com.maker.gamma", {0, 0, 255, 255});
  Start();
  ASSERT_TRUE(RunUntil([&] { return icons.size() == 1 && inters.size() == 1 && banners.size() == 1; }));

  const std::vector<std::string> expected = {"com.maker.alpha", "com.maker.beta", "com.maker.gamma"};
  EXPECT_EQ(Packages(icons[0]), expected);
  EXPECT_EQ(Packages(inters[0]), expected);
  EXPECT_EQ(Packages(banners[0]), expected);
  EXPECT_EQ(icons[0][1].url, kStore + "com.maker.beta");
  // A width of 320 belongs to the interstitial picture alone, the icon being 64 and the banner 364
  // wide, so this proves the kinds are not mixed up.
  EXPECT_EQ(inters[0][0].icon->width, 320);
  EXPECT_GT(banners[0][2].icon->At(10, 10).b, 200);  // a JPEG: near the blue it was made of
  EXPECT_LT(banners[0][2].icon->At(10, 10).r, 50);
  EXPECT_EQ(server().Count(kCp + "Icons/com.lumo.ferrowind.png"), 0);
  EXPECT_TRUE(Logged(kController, "icon Loading start For Package .... com.maker.gamma"));
  EXPECT_TRUE(Logged(kController, "interstitial Loading start For Package .... com.maker.alpha"));
  EXPECT_TRUE(Logged(kController, "Banner Loading start For Package .... com.maker.beta"));
  // Both PHP requests, group and enable, must name the app in their query, since the server picks
  // its answer by that identifier.
  for (const std::string& r : server().Requests()) {
    if (r.find("Controller.php") != std::string::npos) {
      EXPECT_NE(r.find("?unique_identifier=com.lumo.ferrowind"), std::string::npos) << r;
    }
  }

  // The interstitial shows each app once, in order, then is no longer loaded.
  CrossPromoInterstitial* inter = CrossPromoInterstitial::Instance.Get();
  ASSERT_NE(inter, nullptr);
  std::vector<std::string> opened;
  CrossPromoInterstitial::_onAdClosed.Add(this, [&](const std::string& type) { opened.push_back(type); });
  // Only the second round clicks; the other two just hide the panel. A click must close the panel
  // too, so all three rounds raise the closed event, while only com.maker.beta is opened in the
  // store and logged as clicked.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(inter->isLoaded()) << "show " << i;
    inter->showInterstitial();
    EXPECT_TRUE(inter->_interstitialPanel->activeSelf());
    EXPECT_EQ(inter->currentPackage, expected[static_cast<size_t>(i)]);
    if (i == 1) {
      inter->OnClick();
    } else {
      inter->hideInterstitial();
    }
    EXPECT_FALSE(inter->_interstitialPanel->activeSelf());
  }
  CrossPromoInterstitial::_onAdClosed.Remove(this);
  EXPECT_FALSE(inter->isLoaded());
  EXPECT_EQ(opened, (std::vector<std::string>{"video", "video", "video"}));
  EXPECT_EQ(Application::RecordedUrls(), std::vector<std::string>{kStore + "com.maker.beta"});
  const std::vector<std::string>& sent = AnalyticsService::LoggedEvents();
  auto has = [&](const std::string& e) { return std::find(sent.begin(), sent.end(), e) != sent.end(); };
  EXPECT_TRUE(has("cp_inter_Impr_com.maker.alpha"));
  EXPECT_TRUE(has("cp_inter_Impr_com.maker.gamma"));
  EXPECT_TRUE(has("cp_inter_clk_com.maker.beta"));
  EXPECT_FALSE(has("cp_inter_clk_com.maker.alpha"));
  // Having been shown does not remove a picture: it can still be looked up by package, and the
  // lookup returns the same shared image the event carried. A package that was never loaded gives
  // null.
  EXPECT_EQ(inter->getSpriteforPackage("com.maker.gamma"), inters[0][2].icon);
  EXPECT_EQ(inter->getSpriteforPackage("com.lumo.ferrowind"), nullptr);
}

TEST_F(CrossPromotionTest, FiftyAppsOfLargePicturesStayWithinThePictureBudget) {
  // Three 2048 x 2048 pictures per app, a few kilobytes each on the wire: 2.4 GB if
  // every one were kept decoded at full size.
  std::string list = R"({"ShooterGroup": [)";
  const std::string png = Png(2048, 2048, {200, 40, 40, 255}), jpeg = Jpeg(2048, 2048, {40, 200, 40, 255});
  for (int i = 0; i < 50; ++i) {
    const std::string package = "com.maker.app" + std::to_string(i);
    list += std::string(i ? ", " : "") + '"' + package + '"';
    server().Route(kCp + "Icons/" + package + ".png", HttpReply(200, "OK", png));
    server().Route(kCp + "Interstitials/" + package + ".jpg", HttpReply(200, "OK", jpeg));
    server().Route(kCp + "Banner/" + package + ".jpg", HttpReply(200, "OK", jpeg));
  }
  ServeList(list + "]}");
  // Taken after the test's own pictures are encoded and routed, so that the growth measured at the
  // end comes from the chain and not from this setup.
  const std::size_t residentBefore = ResidentMemory::Bytes();

  // With the decode worker held, the downloads wait for it and frames go on.
  ImageDecodeQueue::Hold(true);
  Start();
  // The three kinds download side by side, but within a kind the next picture waits for the decode
  // of the one before. With the worker held the queue therefore stands at three, however long the
  // list is.
  ASSERT_TRUE(RunUntil([&] { return ImageDecodeQueue::Pending() == 3; }, 15.0)) << "one picture of each kind queued";
  const auto before = Time::frameCount();
  Frames(60);
  EXPECT_EQ(Time::frameCount(), before + 60);
  EXPECT_TRUE(icons.empty() && inters.empty() && banners.empty());
  ImageDecodeQueue::Hold(false);
  ASSERT_TRUE(RunUntil([&] { return icons.size() == 1 && inters.size() == 1 && banners.size() == 1; }, 60.0));

  // Each picture is kept once, shrunk to its largest on-screen size, and all of them
  // together within the budget; every further app is dropped with a line.
  std::set<const Image*> kept;
  std::size_t keptBytes = 0;
  struct Kind {
    const std::vector<AppDetails>& apps;
    glm::ivec2 size;
  };
  // The sources are 2048 by 2048, so these sizes can only come from shrinking. At four bytes a
  // pixel one app takes 456,976 + 9,584,640 + 1,330,056 = 11,371,672 bytes. The 64 MiB budget,
  // 67,108,864 bytes, has room for five such sets but not for six, so a list of 50 apps is sure to
  // run into it.
  for (const Kind& kind : {Kind{icons[0], {338, 338}}, Kind{inters[0], {2048, 1170}}, Kind{banners[0], {1638, 203}}}) {
    for (const AppDetails& app : kind.apps) {
      ASSERT_TRUE(app.icon);
      EXPECT_EQ(glm::ivec2(app.icon->width, app.icon->height), kind.size) << app.packageName;
      // The insert succeeds only for a pointer not seen before, so an image shared between entries
      // is counted once, the way the budget counts it.
      if (kept.insert(app.icon.get()).second) keptBytes += app.icon->pixels.size();
    }
  }
  CrossPromoPictureBudget& budget = CrossPromoPictureBudget::Shared();
  EXPECT_LE(keptBytes, budget.Limit());
  EXPECT_EQ(budget.Used(), keptBytes) << "no reservation left behind";
  const int dropped = log().Count("picture memory budget of 64 MiB used up");
  // 50 apps with three pictures each make 150, and each one is either kept or dropped with its own
  // log line. A picture lost silently, or logged twice, would break the sum.
  EXPECT_EQ(static_cast<int>(kept.size()) + dropped, 150);
  EXPECT_GT(dropped, 0);
  EXPECT_GT(icons[0].front().icon->At(5, 5).r, 150) << "the shrunk picture keeps its colour";
  EXPECT_EQ(CrossPromoInterstitial::Instance->getSpriteforPackage(inters[0][0].packageName).get(),
            inters[0][0].icon.get())
      << "the interstitial holds the downloaded copy, not one of its own";

  // What the process holds beyond the normal run: the budget, plus what the decoder
  // and the allocator keep of the full-size decodes (84–100 MiB in all here; 2.4 GB
  // when every picture was kept whole).
  // Not under AddressSanitizer: its quarantine keeps every freed full-size decode
  // resident for a while, which says nothing about what the code keeps.
  if (ResidentMemory::kMeaningful) {
    const std::size_t resident = ResidentMemory::Bytes();
    // The sizes are unsigned, so a process that has shrunk since the first reading must give 0
    // here; a plain subtraction would wrap to a huge number and fail the check.
    const std::size_t grown = resident > residentBefore ? resident - residentBefore : 0;
    EXPECT_LT(grown, budget.Limit() + (std::size_t{64} << 20)) << grown / (1 << 20) << " MiB";
  }
}

TEST_F(CrossPromotionTest, PictureBudgetCountsReservationsAndKeptCopies) {
  // Works on a budget of its own with a limit of 1000 bytes, so the numbers are small and the
  // shared budget is not touched. After 600 bytes, 401 more would make 1001 and is refused, while
  // 400 fills the limit exactly and is allowed.
  CrossPromoPictureBudget budget(1000);
  CrossPromoPictureBudget::Reservation first = budget.Reserve(600);
  EXPECT_TRUE(first);
  EXPECT_FALSE(budget.Reserve(401)) << "beyond the limit";
  {
    CrossPromoPictureBudget::Reservation second = budget.Reserve(400);
    EXPECT_TRUE(second);
    EXPECT_EQ(budget.Used(), 1000u);
  }
  EXPECT_EQ(budget.Used(), 600u) << "a reservation dropped unkept is given back";
  // Added plainly to the 600 in use, the largest size would wrap round to 599 and seem to fit
  // under 1000.
  EXPECT_FALSE(budget.Reserve(std::size_t(-1))) << "no overflow";
  // Keep takes over the reservation and replaces its estimate with the true size: 10 x 10 pixels
  // of four bytes are 400, so 200 of the 600 reserved bytes come free. From here on the bytes
  // belong to the image and stay counted until its last shared pointer is gone.
  std::shared_ptr<const Image> picture = budget.Keep(Image::Filled(10, 10, {1, 2, 3, 255}), std::move(first));
  EXPECT_EQ(budget.Used(), 400u) << "the count follows the real size";
  std::shared_ptr<const Image> shared = picture;
  picture.reset();
  EXPECT_EQ(budget.Used(), 400u);
  shared.reset();
  EXPECT_EQ(budget.Used(), 0u) << "freed with its last holder";
}

TEST_F(CrossPromotionTest, DestroyedWhileDecodingGivesItsReservationsBack) {
  ServeList(R"({"ShooterGroup": ["com.maker.alpha", "com.maker.beta"]})");
  ServeApp("com.maker.alpha", {255, 0, 0, 255});
  ServeApp("com.maker.beta", {0, 255, 0, 255});
  // The hold makes sure the services are destroyed while three pictures are waiting for the
  // decoder, a moment that would otherwise be a matter of luck.
  ImageDecodeQueue::Hold(true);
  Start();
  ASSERT_TRUE(RunUntil([&] { return ImageDecodeQueue::Pending() == 3; }));
  // Memory is reserved before the decode, not after it, so the budget is already charged although
  // no picture exists yet.
  EXPECT_GT(CrossPromoPictureBudget::Shared().Used(), 0u);
  Object::DestroyImmediate(services->transform()->parent()->gameObject());
  Frames(1);
  // Checked while the worker is still held: the reservations must come back through the
  // destruction itself and not through a decode that finishes later.
  EXPECT_EQ(CrossPromoPictureBudget::Shared().Used(), 0u);
  ImageDecodeQueue::Hold(false);
}

TEST_F(CrossPromotionTest, BannerAndIconsRotateEveryFiveSecondsOfRealTime) {
  ServeList(R"({"ShooterGroup": ["com.maker.alpha", "com.maker.beta"]})");
  ServeApp("com.maker.alpha", {255, 0, 0, 255});
  ServeApp("com.maker.beta", {0, 255, 0, 255});
  Start();
  CrossPromoBanner* banner = CrossPromoBanner::Instance.Get();
  CrossPromoClientController* iconsCtl = CrossPromoClientController::Instance.Get();
  ASSERT_TRUE(banner && iconsCtl);
  Frames(1);
  // Two switches control the banner. Loading makes the panel active, and ShowCrossPromoBanner sets
  // its scale from 0 to 1, so a loaded banner stays unseen until the game asks for it.
  EXPECT_FALSE(banner->_CrossPromoPannel->activeSelf()) << "hidden until loaded";
  EXPECT_EQ(banner->_CrossPromoPannel->transform()->localScale.x, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return banners.size() == 1 && icons.size() == 1; }));
  Frames(1);
  EXPECT_TRUE(banner->_CrossPromoPannel->activeSelf());
  EXPECT_EQ(banner->currentPackage, "com.maker.alpha");
  EXPECT_EQ(banner->_CrossPromoPannel->transform()->localScale.x, 0.0f) << "invisible until shown";
  banner->ShowCrossPromoBanner();
  EXPECT_EQ(banner->_CrossPromoPannel->transform()->localScale.x, 1.0f);

  Time::set_timeScale(0.0f);  // real time: the rotation goes on while the game is paused
  // With two apps in the list, one step of five seconds leads from alpha to beta and the next
  // wraps round to alpha.
  Seconds(5.0f);
  EXPECT_EQ(banner->currentPackage, "com.maker.beta");
  EXPECT_EQ(iconsCtl->currentPackage, "com.maker.beta");
  Seconds(5.0f);
  EXPECT_EQ(banner->currentPackage, "com.maker.alpha");
  // The time scale is global, so it is put back once the paused part is over.
  Time::set_timeScale(1.0f);

  banner->OnClick();
  iconsCtl->OnClick();
  // The links are recorded in the order of the clicks, banner first. The icon's package is read
  // from its controller because only the banner was checked after the second step.
  EXPECT_EQ(Application::RecordedUrls(),
            (std::vector<std::string>{kStore + "com.maker.alpha", kStore + iconsCtl->currentPackage}));
  const std::vector<std::string>& sent = AnalyticsService::LoggedEvents();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "cp_banner_clk_com.maker.alpha"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "cp_icon_clk_" + iconsCtl->currentPackage), sent.end());
}

TEST_F(CrossPromotionTest, IconsFollowTheScreenModelAndTheHideButton) {
  ServeList(R"({"ShooterGroup": ["com.maker.alpha"]})");
  ServeApp("com.maker.alpha", {255, 0, 0, 255});
  Start();
  CrossPromoClientController* ctl = CrossPromoClientController::Instance.Get();
  ASSERT_TRUE(RunUntil([&] { return icons.size() == 1; }));
  Frames(1);
  auto* rect = ctl->_CrossPromoPannel->GetComponent<ui::RectTransform>();
  for (ScreeName screen : {ScreeName::Loading, ScreeName::GamePlay}) {
    const CrossPromoModel& model = ctl->_crossPromoModel[static_cast<size_t>(screen)];
    // Hiding first puts the scale at 0, so that in both rounds the 1 checked below can only come
    // from ShowIcons. The screen value serves as the index into the model array, from which
    // position, size and hide button state are taken.
    ctl->HideIcons();
    EXPECT_EQ(ctl->_CrossPromoPannel->transform()->localScale.x, 0.0f);
    ctl->ShowIcons(screen);
    EXPECT_EQ(ctl->_CrossPromoPannel->transform()->localScale.x, 1.0f);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(model.iconPosition.x, model.iconPosition.y));
    EXPECT_EQ(rect->sizeDelta, model.iconSize);
    EXPECT_EQ(ctl->_hideButton->activeSelf(), model.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
  }
  // The player's hide button works differently from HideIcons: it sets HideFlag and switches the
  // panel object off instead of scaling it to 0.
  ctl->HideBtnClick();
  EXPECT_TRUE(ctl->HideFlag);
  EXPECT_FALSE(ctl->_CrossPromoPannel->activeSelf());
  // Half a second more than one rotation step, so a step surely falls within the time the icon is
  // hidden.
  Seconds(5.5f);
  EXPECT_FALSE(ctl->_CrossPromoPannel->activeSelf()) << "the rotation keeps a hidden icon hidden";
  // Called directly rather than waited for; it must bring back both the panel and its hide button.
  ctl->ShowIconsAfterHiddenInterval();
  EXPECT_TRUE(ctl->_CrossPromoPannel->activeSelf());
  EXPECT_TRUE(ctl->_hideButton->activeSelf());
}

TEST_F(CrossPromotionTest, ServerAnswersThatStopTheChain) {
  struct Case {
    const char* name;
    HttpReply group, enable;
    std::string logged;  // debug-log text
  };
  // Three ways for the chain to end before the list is requested. The enable answer must be "1",
  // so even "true" counts as disabled; a group answer of "unknown app" means the package is not
  // known; and an HTTP failure is logged with its status line.
  const std::vector<Case> cases = {
      {"enable is true, not 1", HttpReply(200, "OK", "ShooterGroup"), HttpReply(200, "OK", "true"),
       "Cross Promotion Is Disabled From Server Side"},
      {"no group", HttpReply(200, "OK", "unknown app"), HttpReply(200, "OK", "1"), "Package name missmatch"},
      {"group fails", HttpReply(500, "Internal Server Error", "oops"), HttpReply(200, "OK", "1"),
       "HTTP/1.1 500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each case, so a line left by the one before cannot satisfy the wait
    // below.
    log().Clear();
    server().Route(kCp + "GroupsController.php", c.group);
    server().Route(kCp + "EnableController.php", c.enable);
    ServeList(R"({"ShooterGroup": ["com.maker.alpha"]})");
    ServeApp("com.maker.alpha", {255, 0, 0, 255});
    GameObject* root = MakeServicesRoot();
    auto* controller = GameObject::Create("Downloader", root->transform())->AddComponent<CrossPromotionServerController>();
    ASSERT_TRUE(RunUntil([&] { return Logged(kController, c.logged); }));
    // The log line alone does not prove that the chain stopped. A few more frames give a list
    // request the time to show up before it is counted.
    Frames(5);
    EXPECT_EQ(server().Count(kCp + "MoreApps.json"), 0);
    EXPECT_EQ(controller->platform, "Android");
    // Destroyed before the routes change, so that two controllers never run side by side on the
    // same server.
    Object::DestroyImmediate(root);
  }
  log().Clear();
  MakeServicesRoot(0)->AddComponent<CrossPromotionServerController>();
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Dear Developer Select Domain Name For Cross Promotion"));
}

TEST_F(CrossPromotionTest, BadNamesAndBadPicturesDropOnlyTheirApps) {
  // Names that fail the form check and the number 42 must be skipped before any request is made.
  // The well-formed names between alpha and beta fail later, at the download or the decode, and
  // beta at the end proves that the chain goes on after every one of them.
  ServeList(R"({"ShooterGroup": ["../../etc/passwd", "com.maker.alpha", 42, "com.maker.x?y=1", "javascript:alert",
      "com.maker.missing", "com.maker.corrupt", "com.maker.huge", "com.maker.heavy", "com.maker.beta"]})");
  ServeApp("com.maker.alpha", {255, 0, 0, 255});
  ServeApp("com.maker.beta", {0, 255, 0, 255});
  // Forty bytes hold the PNG signature and the whole header chunk, 33 bytes together, but no
  // complete image data. The size can still be read, and the failure comes only with the pixels.
  for (const char* kind : {"Icons/com.maker.corrupt.png", "Interstitials/com.maker.corrupt.jpg", "Banner/com.maker.corrupt.jpg"})
    server().Route(kCp + kind, HttpReply(200, "OK", Png(8, 8, {1, 2, 3, 255}).substr(0, 40)));
  // One pixel wider than the 2048 that the budget test loads without trouble. At 2049 x 1 it is a
  // tiny picture, so it is the side length that rules it out and not the amount of memory.
  for (const char* kind : {"Icons/com.maker.huge.png", "Interstitials/com.maker.huge.jpg", "Banner/com.maker.huge.jpg"})
    server().Route(kCp + kind, HttpReply(200, "OK", Png(2049, 1, {1, 2, 3, 255})));
  // One byte over the download limit, so the answer is refused for its size before its content
  // matters.
  const std::string heavy(WebRequestOptions::kPictureMaxBytes + 1, 'x');
  for (const char* kind : {"Icons/com.maker.heavy.png", "Interstitials/com.maker.heavy.jpg", "Banner/com.maker.heavy.jpg"})
    server().Route(kCp + kind, HttpReply(200, "OK", heavy));
  Start();
  ASSERT_TRUE(RunUntil([&] { return icons.size() == 1 && inters.size() == 1 && banners.size() == 1; }, 15.0));

  const std::vector<std::string> expected = {"com.maker.alpha", "com.maker.beta"};
  EXPECT_EQ(Packages(icons[0]), expected);
  EXPECT_EQ(Packages(inters[0]), expected);
  EXPECT_EQ(Packages(banners[0]), expected);
  for (const char* bad : {"passwd", "x?y", "javascript", "/42"})
    for (const std::string& r : server().Requests()) EXPECT_EQ(r.find(bad), std::string::npos) << r;
  // Entries are counted from 0, so the number 42, third in the list, is reported as entry 2. Each
  // line must appear exactly once, although three kinds of picture are loaded from the list.
  for (const char* text : {R"(Invalid package name skipped: "../../etc/passwd")", "Invalid package name skipped: entry 2 is no text",
                           R"(Invalid package name skipped: "com.maker.x?y=1")", R"(Invalid package name skipped: "javascript:alert")"})
    EXPECT_EQ(log().Count(text), 1) << text;
  EXPECT_TRUE(Logged(kController, "Load Cross Promo Icon Error: HTTP/1.1 404 Not Found"));
  EXPECT_TRUE(log().Contains("LoadInterstitials: "));
  EXPECT_TRUE(log().Contains("Load Cross Promo Banner Error: Response too large"));
}

TEST_F(CrossPromotionTest, AListOfOnlyItsOwnPackageRaisesNothing) {
  ServeList(R"({"ShooterGroup": ["com.lumo.ferrowind"]})");
  Start();
  ASSERT_TRUE(RunUntil([&] { return server().Count(kCp + "MoreApps.json") == 1; }));
  // The list request has only just been counted at this point; these frames leave time for the
  // answer to be read and for a mistaken event or picture request to appear.
  Frames(20);
  EXPECT_TRUE(icons.empty() && inters.empty() && banners.empty());
  EXPECT_FALSE(CrossPromoInterstitial::Instance->isLoaded());
  EXPECT_EQ(server().Count(kCp + "Icons/com.lumo.ferrowind.png"), 0);
}

TEST_F(CrossPromotionTest, MoreAppsReaderRefusesWhatIsNoList) {
  struct Case {
    const char* json;
    bool ok;
    size_t count;
  };
  // An empty group is a valid list of no apps, while a missing group, a group that is no array, a
  // top level that is no object, and text that is no JSON are errors.
  const Case cases[] = {
      {R"({"G": ["a.b", "c.d"]})", true, 2}, {R"({"G": []})", true, 0}, {R"({"H": ["a.b"]})", false, 0},
      {R"({"G": "a.b"})", false, 0},        {R"(["a.b"])", false, 0}, {"not json", false, 0}, {"", false, 0},
  };
  for (const Case& c : cases) {
    // The old entry shows that the reader empties its output even when it fails, so a caller never
    // goes on with names from an earlier read.
    std::vector<std::string> packages{"stale"};
    std::string error;
    EXPECT_EQ(CrossPromoAppList::Read(c.json, "G", "own.app", packages, error), c.ok) << c.json;
    EXPECT_EQ(packages.size(), c.count) << c.json;
    EXPECT_EQ(error.empty(), c.ok) << c.json;
  }
  std::string many = R"({"G": [)";
  // Sixty valid names go past the list limit. The read still succeeds with the first part, and the
  // cut leaves a single entry in skipped.
  for (int i = 0; i < 60; ++i) many += std::string(i ? "," : "") + "\"a.b" + std::to_string(i) + "\"";
  many += "]}";
  std::vector<std::string> packages, skipped;
  std::string error;
  ASSERT_TRUE(CrossPromoAppList::Read(many, "G", "own.app", packages, error, &skipped));
  EXPECT_EQ(packages.size(), CrossPromoAppList::kMaxPromotedApps);
  EXPECT_EQ(skipped.size(), 1u);
}

TEST_F(CrossPromotionTest, GroupRequestNeverBlocksAFrame) {
  ServeList(R"({"ShooterGroup": []})");
  // The server takes the request but keeps back the answer until Release(), which stands in for a
  // very slow network.
  server().Hold(kCp + "GroupsController.php");
  GameObject* root = MakeServicesRoot();
  GameObject::Create("Downloader", root->transform())->AddComponent<CrossPromotionServerController>();
  ASSERT_TRUE(RunUntil([&] { return server().Count(kCp + "GroupsController.php") == 1; }));
  const auto before = Time::frameCount();
  Frames(30);
  EXPECT_EQ(Time::frameCount(), before + 30);
  EXPECT_EQ(server().Count(kCp + "EnableController.php"), 0) << "the enable request waits for the group answer";
  server().Release();
  // Once the answer is let go, the chain must pick up where it waited and get as far as the list.
  ASSERT_TRUE(RunUntil([&] { return server().Count(kCp + "MoreApps.json") == 1; }));
}

}  // namespace
}  // namespace fw::test
