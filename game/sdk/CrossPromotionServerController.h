#pragma once
// CrossPromotionServerController: downloads which of the maker's other apps this app
// promotes, and a picture of each, from the configuration server.
//
// Each time it is enabled it runs its chain, inside routines of its own object (no
// download blocks a frame; the chain ends when the object is deactivated or
// destroyed, and disabling the component stops it):
//   1. base = the chosen configuration server's address (LumoAllPluginsDonotDestroy);
//      none → debug-log error "Dear Developer Select Domain Name For Cross Promotion".
//      baseURL = base + "CrossPromotion/".
//   2. group routine: GET "GroupsController.php?unique_identifier=" + package, then
//      "EnableController.php?unique_identifier=" + package. A failed group request:
//      its error text, stop. A group without "Group": "Package name missmatch". An
//      enable answer other than exactly "1": "Cross Promotion Is Disabled From Server
//      Side". Else:
//   3. list routine: GET "MoreApps.json?random=…" (a failure, and a list that
//      CrossPromoAppList cannot read, go to the engine log), take the member named
//      after the group (an array of package names) and start
//   4. the icon, interstitial and banner routines on that array, side by side. Each
//      goes through the names in order, skipping this app's own package and every name
//      that is no valid package name (a debug-log error each), at most
//      CrossPromoAppList::kMaxPromotedApps names. It downloads the picture
//      ("Icons/<p>.png", "Interstitials/<p>.jpg", "Banner/<p>.jpg", each with
//      "?random=…"; at most WebRequestOptions::kPictureMaxBytes), reads its size
//      from the header and reserves the bytes it will keep — shrunk to the
//      kind's largest on-screen size (iconMaxSize, …) — in the shared picture
//      budget (CrossPromoPictureBudget, 64 MiB over all lists). The decode worker
//      (ImageDecodeQueue) decodes it (PNG or JPEG, at most
//      ImageLimits::Downloaded() pixels per side) and shrinks it; the routine
//      checks once per frame whether it is done (no frame waits for a decode),
//      and the display components upload it when they show it. A failed download or decode, and a picture that does not fit in
//      the budget ("…: picture memory budget of 64 MiB used up, <p> dropped"),
//      drop that app with a debug-log line; the others go on. A non-empty list is
//      then raised with the routine's event; every holder of the list shares each
//      picture's one decoded copy.
// Store pages are storeBaseURL + package. Main thread only.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/sdk/AppDetails.h"

class CrossPromotionServerController : public fw::Behaviour {
 public:
  // Raised by the picture routines with their lists (never empty).
  static fw::Event<const std::vector<AppDetails>&> _onCrossPromoIconLoaded;
  static fw::Event<const std::vector<AppDetails>&> _onInterstitialLoaded;
  static fw::Event<const std::vector<AppDetails>&> _onCrossPromoBannerLoaded;

  std::vector<AppDetails> CrossPromotionApps;  // kept empty

  // Store pages (settings).
  std::string googleStoreBaseURL = "https://play.google.com/store/apps/details?id=";
  std::string appStoreBaseURL = "https://apps.apple.com/app/id";  // not read on this platform
  std::string storeBaseURL;

  std::string baseURL;
  std::string packagesURL = "MoreApps.json";
  std::string controllerName = "GroupsController.php?unique_identifier=";
  std::string controllerName2 = "EnableController.php?unique_identifier=";
  std::string crossPromoURL = "CrossPromotion/";
  std::string iconsURL = "Icons/";
  std::string iconsExtention = ".png";
  std::string InterStitialURL = "Interstitials/";
  std::string InterStitialExtention = ".jpg";
  std::string BannerURL = "Banner/";
  std::string BannerExtention = ".jpg";
  std::string platform;

  // The largest size, in pixels, at which each kind of picture is shown: the
  // prefab's rectangles (icon 150 × 150 at most, interstitial 1040 × 520, banner
  // 728 × 90, in layout units) at the largest UI scale of a phone, 2.25 (3200 × 1440:
  // the geometric mean of 2.5 and 2). Pictures fill their rectangles stretched, so
  // each side is bounded on its own; larger pictures are shrunk before they are kept.
  glm::vec2 iconMaxSize{338, 338};
  glm::vec2 interstitialMaxSize{2340, 1170};
  glm::vec2 bannerMaxSize{1638, 203};

  // Answers of the server.
  std::string group;
  std::string IsEnabled;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;


 private:
  enum class PictureKind { Icon, Interstitial, Banner };
  fw::Routine GroupRoutine();
  fw::Routine ListRoutine();
  fw::Routine PictureRoutine(PictureKind kind, std::vector<std::string> packages);
  glm::ivec2 LargestSize(PictureKind kind) const;
};
