#pragma once
// PennantInterstitial: a Pennant full-screen ad with a "Close" button.
//
//   LoadAd    once filled, IsLoaded() turns true and OnAdLoaded is raised (with a short
//             description); a failure raises OnAdFailedToLoad with the reason.
//   Show      only while loaded: draws the page, raises OnAdOpening, and uses the ad up
//             (IsLoaded() false until the next load). Closing the page raises
//             OnAdClosed. Show while not loaded only logs a warning.
//   Destroy   ends the ad and removes its page; later calls do nothing.
//
// Overlay: root "PennantInterstitial", page "Page" with the button "Close".
// Events arrive through AdCallbackQueue, after the call that caused them returned.
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "packages/admob_ads/PennantAdRequest.h"

namespace fw {

class GameObject;

class PennantInterstitial {
 public:
  static constexpr const char* kOverlayName = "PennantInterstitial";

  explicit PennantInterstitial(std::string adUnitId);
  ~PennantInterstitial();
  PennantInterstitial(const PennantInterstitial&) = delete;
  PennantInterstitial& operator=(const PennantInterstitial&) = delete;

  void LoadAd(const PennantAdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  // The page is on screen.
  bool IsShowing() const { return overlay_.Get() != nullptr; }
  void Destroy();
  // Closes the page as its button does (tests, bots).
  void Close();

  GameObject* Overlay() const { return overlay_.Get(); }
  const std::string& AdUnitId() const { return adUnitId_; }

  Event<std::string> OnAdLoaded;
  Event<std::string> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<> OnAdClosed;

 private:
  std::string adUnitId_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  unsigned generation_ = 0;
  bool loaded_ = false, destroyed_ = false;
  Ref<GameObject> overlay_;
};

}  // namespace fw
