/*
 * Takes a banner from load request to a strip on screen. LoadAd posts to AdCallbackQueue, and the
 * later answer either goes to Filled, which draws the overlay and raises OnAdLoaded, or raises
 * OnAdFailedToLoad. Show and Hide record the wish in hidden_ and toggle the overlay if there is
 * one, so they also work before the fill. Destroy is final.
 */
#include "packages/admob_ads/PennantBannerView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "packages/admob_ads/AdCallbackQueue.h"
#include "packages/admob_ads/AdOverlay.h"
#include "packages/admob_ads/PennantAds.h"

namespace fw {
namespace {

const char* SizeName(PennantAdSize size) {
  switch (size) {
    case PennantAdSize::MediumRectangle: return "MediumRectangle";
    case PennantAdSize::IABBanner: return "IABBanner";
    case PennantAdSize::Leaderboard: return "Leaderboard";
    case PennantAdSize::SmartBanner: return "SmartBanner";
    case PennantAdSize::Banner: break;
  }
  return "Banner";
}

}  // namespace

PennantBannerView::PennantBannerView(std::string adUnitId, std::optional<PennantAdSize> size,
                                     PennantAdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

PennantBannerView::~PennantBannerView() { Destroy(); }

void PennantBannerView::LoadAd(const PennantAdRequest&) {
  if (destroyed_) return;
  // Each load takes the next number and its answers carry it: after loads 1 and 2, the answer to 1
  // no longer matches generation_ and is dropped.
  const unsigned generation = ++generation_;
  // The first check that fails gives the reason. It is posted like any other answer, so the caller
  // hears of a refusal through the event and not inside this call.
  std::string refusal;
  if (!PennantAds::IsInitialized()) refusal = PennantAds::kNotInitialised;
  else if (adUnitId_.empty()) refusal = PennantAds::kInvalidAdUnit;
  else if (!size_) refusal = PennantAds::kInvalidSize;
  AdCallbackQueue::PostLoadAnswer(
      alive_, refusal, [this, generation] { Filled(generation); },
      [this, generation](const std::string& why) {
        if (generation != generation_ || destroyed_) return;
        OnAdFailedToLoad.Invoke(why);
      });
}

void PennantBannerView::Filled(unsigned generation) {
  if (generation != generation_ || destroyed_) return;
  loaded_ = true;
  // A later fill reuses the strip, as size and position are fixed at construction. Reading *size_
  // is valid because LoadAd refuses an unset size.
  if (!overlay_) {
    std::string caption = std::string("Pennant banner · ") + SizeName(*size_);
    if (PennantAds::IsTestId(adUnitId_)) caption += " · Test ad";
    GameObject* root = AdOverlay::Banner(kOverlayName, PennantAdAnchor(position_), PennantAdSizeUnits(*size_), caption);
    overlay_ = root;
  }
  // Honours a Hide that came before the fill.
  overlay_->SetActive(!hidden_);
  OnAdLoaded.Invoke("banner " + adUnitId_ + " " + SizeName(*size_));
}

void PennantBannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
  if (overlay_) overlay_->SetActive(true);
}

void PennantBannerView::Hide() {
  if (destroyed_) return;
  hidden_ = true;
  if (overlay_) overlay_->SetActive(false);
}

void PennantBannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  alive_.reset();
  if (overlay_) Object::Destroy(overlay_.Get());
  overlay_.Reset();
}

bool PennantBannerView::IsVisible() const {
  return !destroyed_ && loaded_ && !hidden_ && overlay_ && overlay_->activeSelf();
}

}  // namespace fw
