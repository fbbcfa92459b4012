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
#include "engine/system/Application.h"
#include "engine/system/Random.h"
#include "game/sdk/LumoAllPluginsDonotDestroy.h"
#include "game/sdk/LumoConstants.h"
#include "game/sdk/LumoLogsManager.h"
#include "game/sdk/LumoUtils.h"
#include "packages/json_node/JsonNode.h"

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
  return fw::WebRequestOptions{LumoConstants::RequestTimeoutSeconds(), fw::WebRequestOptions::kPictureMaxBytes};
}

// Waits, checking once per frame, until `request` is done. The predicate is a named
// object: g++ 12 destroys a lambda temporary with owning captures twice when it is
// built inside the co_await expression.
fw::Routine Await(std::shared_ptr<fw::WebRequest> request) {
  std::function<bool()> done = [request] { return request->IsDone(); };
  co_await fw::WaitUntil(std::move(done));
}

// The server chosen on the services object; NONE without one.
DomainName ConfiguredDomain() {
  LumoAllPluginsDonotDestroy* plugins = LumoAllPluginsDonotDestroy::instance();
  return plugins ? plugins->_domianNameURL : DomainName::NONE;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A name fit for a log line: at most 80 characters, control and non-ASCII bytes as '?'.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 80)) out += (c >= ' ' && c <= '~') ? c : '?';
  if (text.size() > 80) out += "...";
  return out;
}

}  // namespace

void CrossPromotionServerController::Visit(fw::Archive& a) {
  a("googleStoreBaseURL", googleStoreBaseURL);
  a("appStoreBaseURL", appStoreBaseURL);
}

bool CrossPromotionServerController::IsValidPackageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPackageNameLength) return false;
  int parts = 0;
  bool partStart = true;
  for (char c : name) {
    if (partStart) {
      if (!IsLetter(c)) return false;
      partStart = false;
      ++parts;
    } else if (c == '.') {
      partStart = true;
    } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
      return false;
    }
  }
  return !partStart && parts >= 2;
}

bool CrossPromotionServerController::ReadMoreApps(std::string_view json, const std::string& groupName,
                                                  const std::string& ownPackage, std::vector<std::string>& packages,
                                                  std::string& error, std::vector<std::string>* skipped) {
  packages.clear();
  std::string parseError;
  const fw::JsonNode root = fw::JsonNode::Parse(json, &parseError);
  if (!root.IsObject()) {
    error = parseError.empty() ? "MoreApps.json is no JSON object" : "MoreApps.json: " + parseError;
    return false;
  }
  const fw::JsonNode list = root[groupName];
  if (!list.IsArray()) {
    error = "MoreApps.json has no list of package names for group \"" + Printable(groupName) + "\"";
    return false;
  }
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const fw::JsonNode entry = list[i];
    const std::optional<std::string> name = entry.IsString() ? entry.AsString() : std::nullopt;
    if (name && *name == ownPackage) continue;
    if (!name || !IsValidPackageName(*name)) {
      if (skipped) {
        skipped->push_back(name ? "Invalid package name skipped: \"" + Printable(*name) + "\""
                                : "Invalid package name skipped: entry " + std::to_string(i) + " is no text");
      }
      continue;
    }
    if (packages.size() == kMaxPromotedApps) {
      if (skipped) skipped->push_back("Promoted apps over " + std::to_string(kMaxPromotedApps) + " skipped from \"" + *name + "\" on");
      break;
    }
    packages.push_back(*name);
  }
  error.clear();
  return true;
}

void CrossPromotionServerController::Awake() {
  platform = "Android";
  storeBaseURL = googleStoreBaseURL;
}

void CrossPromotionServerController::OnEnable() {
  const std::string base = LumoUtils::GetDomainStringFromEnum(ConfiguredDomain());
  if (base.empty()) {
    LumoLogsManager::instance().DebugLogError(this, "Dear Developer Select Domain Name For Cross Promotion");
    return;
  }
  baseURL = base + crossPromoURL;
  if (StartCoroutine(GroupRoutine()) == 0) fw::Log::Error("Cross promotion: the group request could not be started");
}

void CrossPromotionServerController::OnDisable() { StopAllCoroutines(); }

fw::Routine CrossPromotionServerController::GroupRoutine() {
  const std::string package = fw::Application::identifier();
  const std::shared_ptr<fw::WebRequest> groupRequest =
      fw::WebRequest::Get(baseURL + controllerName + package, TextOptions());
  co_await Await(groupRequest);
  const std::shared_ptr<fw::WebRequest> enableRequest =
      fw::WebRequest::Get(baseURL + controllerName2 + package, TextOptions());
  co_await Await(enableRequest);

  LumoLogsManager& logs = LumoLogsManager::instance();
  if (!groupRequest->Error().empty()) {
    logs.DebugLogError(this, groupRequest->Error());
    co_return;
  }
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
  if (!ReadMoreApps(request->Body(), group, fw::Application::identifier(), packages, error, &skipped)) {
    fw::Log::Error(error);
    co_return;
  }
  for (const std::string& line : skipped) LumoLogsManager::instance().DebugLogError(this, line);
  StartCoroutine(PictureRoutine(PictureKind::Icon, packages));
  StartCoroutine(PictureRoutine(PictureKind::Interstitial, packages));
  StartCoroutine(PictureRoutine(PictureKind::Banner, packages));
}

fw::Routine CrossPromotionServerController::PictureRoutine(PictureKind kind, std::vector<std::string> packages) {
  const char* startText = "icon Loading start For Package .... ";
  const char* errorText = "Load Cross Promo Icon Error: ";
  std::string folder = iconsURL, extension = iconsExtention;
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

  std::vector<AppDetails> apps;
  for (const std::string& package : packages) {
    LumoLogsManager::instance().DebugLog(this, startText + package);
    const std::shared_ptr<fw::WebRequest> request =
        fw::WebRequest::Get(baseURL + folder + package + extension + "?random=" + RandomText(), PictureOptions());
    co_await Await(request);
    if (!request->Error().empty()) {
      LumoLogsManager::instance().DebugLog(this, errorText + request->Error());
      continue;
    }
    const std::string& body = request->Body();
    auto picture = std::make_shared<fw::Image>();
    std::string error;
    if (!fw::ImageCodec::Decode(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), *picture,
                                error, fw::ImageLimits::Downloaded())) {
      LumoLogsManager::instance().DebugLog(this, errorText + error);
      continue;
    }
    apps.emplace_back(storeBaseURL + package, std::move(picture), package);
  }
  if (!apps.empty()) loaded->Invoke(apps);
}
