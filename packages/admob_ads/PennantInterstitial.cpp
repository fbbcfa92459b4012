/*
 * Takes a full-screen ad through load, show and close, with each fill good for one showing. The
 * answer to LoadAd sets loaded_, Show trades that flag for a page held in overlay_, and Close
 * destroys the page. OnAdOpening and OnAdClosed are posted to AdCallbackQueue, so their handlers
 * run after Show or Close has returned.
 */
#include "packages/admob_ads/PennantInterstitial.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Button.h"
#include "packages/admob_ads/AdCallbackQueue.h"
#include "packages/admob_ads/AdOverlay.h"
#include "packages/admob_ads/PennantAds.h"

namespace fw {

PennantInterstitial::PennantInterstitial(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

PennantInterstitial::~PennantInterstitial() { Destroy(); }

void PennantInterstitial::LoadAd(const PennantAdRequest&) {
  if (destroyed_) return;
  // Only the latest load's answer counts; a newer LoadAd silences both outcomes of an older one.
  const unsigned generation = ++generation_;
  std::string refusal;
  if (!PennantAds::IsInitialized()) refusal = PennantAds::kNotInitialised;
  else if (adUnitId_.empty()) refusal = PennantAds::kInvalidAdUnit;
  AdCallbackQueue::PostLoadAnswer(
      alive_, refusal,
      [this, generation] {
        if (generation != generation_) return;
        loaded_ = true;
        OnAdLoaded.Invoke("interstitial " + adUnitId_);
      },
      [this, generation](const std::string& why) {
        if (generation != generation_) return;
        OnAdFailedToLoad.Invoke(why);
      });
}

void PennantInterstitial::Show() {
  if (destroyed_) return;
  // Another ad can load while a page is still up, so loaded_ alone is not enough. Show is refused
  // then, and the new ad stays loaded.
  if (!loaded_ || overlay_) {
    Log::Warning("Pennant ads: interstitial " + adUnitId_ + " shown while not loaded");
    return;
  }
  loaded_ = false;
  std::string caption = "Pennant interstitial";
  if (PennantAds::IsTestId(adUnitId_)) caption += " · Test ad";
  GameObject* root = AdOverlay::FullScreen(kOverlayName, caption);
  GameObject* page = root->transform()->children().front()->gameObject();
  ui::Button* close = AdOverlay::AddButton(page, "Close", "Close", {1.0f, 0.0f}, {-40.0f, 40.0f});
  if (auto* back = page->GetComponent<ui::BackKeyTarget>()) back->buttons = {Ref<ui::Button>(close)};
  // The page can outlive this object until the frame ends, so the button checks a weak copy of the
  // token before using this.
  std::weak_ptr<int> alive = alive_;
  close->onClick.AddListener(root, [this, alive] {
    if (!alive.expired()) Close();
  });
  overlay_ = root;
  AdCallbackQueue::Post(alive_, [this] { OnAdOpening.Invoke(); });
}

void PennantInterstitial::Close() {
  // Since overlay_ is reset below, a second Close does nothing and OnAdClosed is posted once per
  // closed page.
  if (!overlay_) return;
  Object::Destroy(overlay_.Get());
  overlay_.Reset();
  AdCallbackQueue::Post(alive_, [this] { OnAdClosed.Invoke(); });
}

void PennantInterstitial::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  // Expires the token held by the close button. A page removed this way posts no OnAdClosed.
  alive_.reset();
  if (overlay_) Object::Destroy(overlay_.Get());
  overlay_.Reset();
}

}  // namespace fw
