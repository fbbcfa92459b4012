/*
 * Asks the configuration server what to promote, then downloads, shrinks and publishes the
 * pictures. OnEnable builds baseURL and starts GroupRoutine; its answers, kept in group and
 * IsEnabled, decide whether ListRoutine runs, and that starts one PictureRoutine per picture kind.
 * The three run interleaved and draw on the same memory budget, so a large interstitial can leave
 * no room for a banner. Results leave through the static events, where the icon and interstitial
 * components pick them up.
 */
#include "game/sdk/CrossPromotionServerController.h"

#include <functional>
#include <memory>
#include <span>
#include <sstream>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageDecodeQueue.h"
#include "engine/render/ImageScaler.h"
#include "engine/system/Application.h"
#include "engine/system/Random.h"
#include "game/sdk/CrossPromoAppList.h"
#include "game/sdk/CrossPromoPictureBudget.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoLogsManager.h"
#include "game/sdk/LumoUtils.h"

FW_COMPONENT(CrossPromotionServerController);

fw::Event<const std::vector<AppDetails>&> CrossPromotionServerController::_onCrossPromoIconLoaded;
fw::Event<const std::vector<AppDetails>&> CrossPromotionServerController::_onInterstitialLoaded;
fw::Event<const std::vector<AppDetails>&> CrossPromotionServerController::_onCrossPromoBannerLoaded;

namespace {

// A random real number in 0..100 in its default text form, so no cache answers.
std::string RandomText() {
  std::ostringstream text;
  text << fw::Random::Range(0.0f, 100.0f);
  return text.str();
}

fw::WebRequestOptions TextOptions() { return fw::WebRequestOptions{LumoConstants::RequestTimeoutSeconds()}; }

fw::WebRequestOptions PictureOptions() {
  // Pictures get an explicit size cap on top of the timeout used for text answers.
  return fw::WebRequestOptions{LumoConstants::RequestTimeoutSeconds(), fw::WebRequestOptions::kPictureMaxBytes};
}

// Waits, checking once per frame, until `request` is done. The predicate is a named
// object: g++ 12 destroys a lambda temporary with owning captures twice when it is
// built inside the co_await expression.
fw::Routine Await(std::shared_ptr<fw::WebRequest> request) {
  // The predicate holds its own shared pointer, so the request stays alive for as long as it is
  // polled.
  std::function<bool()> done = [request] { return request->IsDone(); };
  co_await fw::WaitUntil(std::move(done));
}

fw::Routine AwaitDecode(std::shared_ptr<fw::ImageDecodeJob> job) {
  std::function<bool()> done = [job] { return job->IsDone(); };
  co_await fw::WaitUntil(std::move(done));
}

// The server chosen on the services object; NONE without one.
DomainName ConfiguredDomain() {
  LumoAllPluginsDonotDestroy* plugins = LumoAllPluginsDonotDestroy::instance();
  return plugins ? plugins->_domianNameURL : DomainName::NONE;
}

}  // namespace

void CrossPromotionServerController::Visit(fw::Archive& a) {
  a("googleStoreBaseURL", googleStoreBaseURL);
  a("appStoreBaseURL", appStoreBaseURL);
  a("iconMaxSize", iconMaxSize);
  a("interstitialMaxSize", interstitialMaxSize);
  a("bannerMaxSize", bannerMaxSize);
}

void CrossPromotionServerController::Awake() {
  platform = "Android";
  // storeBaseURL is not part of the visited settings; it is derived here and later prefixed to
  // each package name to form the store address.
  storeBaseURL = googleStoreBaseURL;
}

void CrossPromotionServerController::OnEnable() {
  const std::string base = LumoUtils::GetDomainStringFromEnum(ConfiguredDomain());
  // Stops before any request is made, leaving baseURL as it was.
  if (base.empty()) {
    LumoLogsManager::instance().DebugLogError(this, "Dear Developer Select Domain Name For Cross Promotion");
    return;
  }
  baseURL = base + crossPromoURL;
  // An id of 0 means the coroutine did not start.
  if (StartCoroutine(GroupRoutine()) == 0) fw::Log::Error("Cross promotion: the group request could not be started");
}

// Stops the picture routines too, as they run on this component. Their lists are raised only after
// the last package, so a list interrupted halfway is never delivered.
void CrossPromotionServerController::OnDisable() { StopAllCoroutines(); }

fw::Routine CrossPromotionServerController::GroupRoutine() {
  const std::string package = fw::Application::identifier();
  const std::shared_ptr<fw::WebRequest> groupRequest =
      fw::WebRequest::Get(baseURL + controllerName + package, TextOptions());
  co_await Await(groupRequest);
  // Sent once the group request has finished but before its result is checked, so both requests go
  // out even when the first one failed.
  const std::shared_ptr<fw::WebRequest> enableRequest =
      fw::WebRequest::Get(baseURL + controllerName2 + package, TextOptions());
  co_await Await(enableRequest);

  LumoLogsManager& logs = LumoLogsManager::instance();
  if (!groupRequest->Error().empty()) {
    logs.DebugLogError(this, groupRequest->Error());
    co_return;
  }
  // The whole answer is stored, since ListRoutine hands it on as the name of the group to look up.
  group = groupRequest->Body();
  IsEnabled = enableRequest->Body();
  if (group.find("Group") == std::string::npos) {
    logs.DebugLogError(this, "Package name missmatch");
  } else if (IsEnabled == "1") {
    StartCoroutine(ListRoutine());
  } else {
    logs.DebugLog(this, "Cross Promotion Is Disabled From Server Side");
  }
}

fw::Routine CrossPromotionServerController::ListRoutine() {
  const std::shared_ptr<fw::WebRequest> request =
      fw::WebRequest::Get(baseURL + packagesURL + "?random=" + RandomText(), TextOptions());
  co_await Await(request);
  if (!request->Error().empty()) {
    fw::Log::Error(request->Error());
    co_return;
  }
  std::vector<std::string> packages;
  std::vector<std::string> skipped;
  std::string error;
  if (!CrossPromoAppList::Read(request->Body(), group, fw::Application::identifier(), packages, error, &skipped)) {
    fw::Log::Error(error);
    co_return;
  }
  // Reached only when the list could be read; skipped names are reported without stopping the
  // rest.
  for (const std::string& line : skipped) LumoLogsManager::instance().DebugLogError(this, line);
  // The names are passed by value, so each routine owns a copy; this routine ends while the three
  // are still downloading.
  StartCoroutine(PictureRoutine(PictureKind::Icon, packages));
  StartCoroutine(PictureRoutine(PictureKind::Interstitial, packages));
  StartCoroutine(PictureRoutine(PictureKind::Banner, packages));
}

fw::Routine CrossPromotionServerController::PictureRoutine(PictureKind kind, std::vector<std::string> packages) {
  const char* startText = "icon Loading start For Package .... ";
  const char* errorText = "Load Cross Promo Icon Error: ";
  // The icon's values serve as defaults, and the branches below replace all five for the other
  // kinds. A new kind needs its own branch, or it would load icons and raise the icon event.
  std::string folder = iconsURL, extension = iconsExtention;
  // Points at a static event, so it stays valid across every suspension of the routine.
  fw::Event<const std::vector<AppDetails>&>* loaded = &_onCrossPromoIconLoaded;
  if (kind == PictureKind::Interstitial) {
    startText = "interstitial Loading start For Package .... ";
    errorText = "LoadInterstitials: ";
    folder = InterStitialURL;
    extension = InterStitialExtention;
    loaded = &_onInterstitialLoaded;
  } else if (kind == PictureKind::Banner) {
    startText = "Banner Loading start For Package .... ";
    errorText = "Load Cross Promo Banner Error: ";
    folder = BannerURL;
    extension = BannerExtention;
    loaded = &_onCrossPromoBannerLoaded;
  }

  const glm::ivec2 largest = LargestSize(kind);
  CrossPromoPictureBudget& budget = CrossPromoPictureBudget::Shared();
  LumoLogsManager& logs = LumoLogsManager::instance();
  std::vector<AppDetails> apps;
  for (const std::string& package : packages) {
    logs.DebugLog(this, startText + package);
    const std::shared_ptr<fw::WebRequest> request =
        fw::WebRequest::Get(baseURL + folder + package + extension + "?random=" + RandomText(), PictureOptions());
    co_await Await(request);
    if (!request->Error().empty()) {
      logs.DebugLog(this, errorText + request->Error());
      continue;
    }
    // The size the picture will keep, from its header, decides whether it fits.
    const std::string& body = request->Body();
    int width = 0, height = 0;
    std::string error;
    // Reading only the size lets an oversized picture be turned down before memory is spent on
    // decoding it. `body` refers to the request's own bytes, so it has to be read before TakeBody
    // is called further down.
    if (!fw::ImageCodec::ReadSize(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), width,
                                  height, error)) {
      logs.DebugLog(this, errorText + error);
      continue;
    }
    // Computed from the same `largest` that is given to the decoder, so the reservation matches
    // the size the picture is meant to end up with.
    const glm::ivec2 kept = fw::ImageScaler::FitSize(width, height, largest);
    // An interstitial at its full 2340 × 1170 takes 10,951,200 bytes, whereas a 338 × 338 icon
    // takes 456,976.
    const std::size_t bytes = CrossPromoPictureBudget::BytesOf(kept.x, kept.y);
    CrossPromoPictureBudget::Reservation room = budget.Reserve(bytes);
    if (!room) {
      // Shifting by 20 turns bytes into MiB: 67,108,864 becomes 64.
      logs.DebugLog(this, std::string(errorText) + "picture memory budget of " + std::to_string(budget.Limit() >> 20) +
                              " MiB used up, " + package + " dropped");
      continue;
    }
    // Decoded and shrunk on the decode worker; this routine only waits for it.
    std::shared_ptr<fw::ImageDecodeJob> job =
        fw::ImageDecodeQueue::Decode(request->TakeBody(), fw::ImageLimits::Downloaded(), largest);
    // `room` stays reserved during the wait, so the other two routines, which go on meanwhile,
    // cannot claim the same bytes.
    co_await AwaitDecode(job);
    if (!job->Succeeded()) {
      // Frees the bytes before logging; the destructor at the end of this pass then finds nothing
      // left to return.
      room.Cancel();
      logs.DebugLog(this, errorText + job->Error());
      continue;
    }
    // Keep swaps the reservation for a count that lasts as long as the shared picture. Apps are
    // appended in the order of the names, with the dropped ones left out.
    apps.emplace_back(storeBaseURL + package, budget.Keep(job->TakeImage(), std::move(room)), package);
  }
  // Raised once, after all names are done. `apps` is local to this routine, so a listener that
  // needs it later must copy it. When every picture was dropped nothing is raised, and displays
  // keep the list they had.
  if (!apps.empty()) loaded->Invoke(apps);
}

// Banner is the fallback of the chain, so a further kind would silently get the banner's size.
glm::ivec2 CrossPromotionServerController::LargestSize(PictureKind kind) const {
  const glm::vec2 size = kind == PictureKind::Icon           ? iconMaxSize
                         : kind == PictureKind::Interstitial ? interstitialMaxSize
                                                             : bannerMaxSize;
  // The casts cut off fractions, so a setting of 337.5 gives 337 pixels.
  return {static_cast<int>(size.x), static_cast<int>(size.y)};
}
