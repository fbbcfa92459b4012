/*
 * Connects the buttons of a test screen to ad, analytics and cross-promotion calls. One constant
 * table pairs names with member functions and feeds both RegisterMethods and Bind, so a method
 * lookup and a button of the same name reach the same handler. Bind runs on enable and on disable
 * and walks two button trees: one is matched against the table, the other reports its buttons'
 * names as analytics events. Rewarded requests come back later through reward, which raises the
 * stored coin total and rewrites the label.
 */
#include "game/sdk/LumoAllPluginsDemo.h"

#include <utility>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/sdk/CrossPromoBanner.h"
#include "game/sdk/CrossPromoClientController.h"
#include "game/sdk/LumoAdsManager.h"
#include "game/sdk/LumoAnalyticsManager.h"

FW_COMPONENT(LumoAllPluginsDemo);

namespace {

using Handler = void (LumoAllPluginsDemo::*)();

// The handlers a button can name.
constexpr std::pair<const char*, Handler> kHandlers[] = {
    {"showBanner", &LumoAllPluginsDemo::showBanner},
    {"hideBanner", &LumoAllPluginsDemo::hideBanner},
    {"destroyBanner", &LumoAllPluginsDemo::destroyBanner},
    {"showNativeRect", &LumoAllPluginsDemo::showNativeRect},
    {"hideNativeRect", &LumoAllPluginsDemo::hideNativeRect},
    {"destroyNativeRect", &LumoAllPluginsDemo::destroyNativeRect},
    {"showInterstitialMainMenu", &LumoAllPluginsDemo::showInterstitialMainMenu},
    {"showInterstitialExit", &LumoAllPluginsDemo::showInterstitialExit},
    {"showInterstitialStore", &LumoAllPluginsDemo::showInterstitialStore},
    {"showCrossPromoInterstitial", &LumoAllPluginsDemo::showCrossPromoInterstitial},
    {"showRewardedMainMenuVideo", &LumoAllPluginsDemo::showRewardedMainMenuVideo},
    {"showRewardedStoreVideo", &LumoAllPluginsDemo::showRewardedStoreVideo},
    {"requestInterstitial", &LumoAllPluginsDemo::requestInterstitial},
    {"requestRewardedVideo", &LumoAllPluginsDemo::requestRewardedVideo},
    {"showInterstitialCallback", &LumoAllPluginsDemo::showInterstitialCallback},
    {"ShowCrossPromoiconsWithXButton", &LumoAllPluginsDemo::ShowCrossPromoiconsWithXButton},
};

// Linear search by exact, case-sensitive text. A name outside the table gives null, which Bind
// takes as a button to leave without a listener.
Handler HandlerNamed(const std::string& name) {
  for (const auto& [n, h] : kHandlers)
    if (name == n) return h;
  return nullptr;
}

template <class F>
void ForEachButton(fw::GameObject* root, F&& f) {
  // An unset root is skipped, so a scene may fill just one of the two button groups and Bind still
  // wires that one.
  if (!root) return;
  for (fw::ui::Button* b : root->GetComponentsInChildren<fw::ui::Button>(true)) f(b);
}

}  // namespace

void LumoAllPluginsDemo::Visit(fw::Archive& a) {
  a("totalCoins", totalCoins);
  a("buttons", buttons);
  a("analyticsButtons", analyticsButtons);
}

// Uses the same table as Bind, so a new row in kHandlers is enough to make a handler reachable
// both ways.
void LumoAllPluginsDemo::RegisterMethods(fw::MethodTable& m) {
  for (const auto& [name, handler] : kHandlers) m.Add(name, handler);
}

void LumoAllPluginsDemo::OnEnable() { Bind(true); }
void LumoAllPluginsDemo::OnDisable() { Bind(false); }

// Both directions begin by removing this screen's listeners, so a repeated Bind(true) cannot make
// one click run a handler twice; Bind(false) is just that removal.
void LumoAllPluginsDemo::Bind(bool on) {
  ForEachButton(buttons.Get(), [&](fw::ui::Button* b) {
    b->onClick.RemoveListener(this);
    // The name is read once, at binding: a button renamed afterwards keeps its old handler until
    // the next enable. For example "showBanner" finds a handler, while "Back" finds null and stays
    // unwired.
    Handler h = HandlerNamed(b->gameObject()->name());
    if (on && h) b->onClick.AddListener(this, [this, h] { (this->*h)(); });
  });
  ForEachButton(analyticsButtons.Get(), [&](fw::ui::Button* b) {
    b->onClick.RemoveListener(this);
    // The click comes after this loop has ended, so the lambda holds a Ref and tests it before
    // use, not a bare pointer. Unlike the group above, the name is read at click time, in
    // FlurryEventsBtnClick.
    fw::Ref<fw::GameObject> object(b->gameObject());
    if (on) b->onClick.AddListener(this, [this, object] {
        if (object) FlurryEventsBtnClick(object.Get());
      });
  });
}

void LumoAllPluginsDemo::Start() {
  if (CrossPromoBanner::Instance) CrossPromoBanner::Instance->ShowCrossPromoBanner();
}

// The manager is fetched anew on each click and never cached here, so a manager that appears after
// this screen was enabled is still found. The wrappers below follow the same pattern.
void LumoAllPluginsDemo::showBanner() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->showBanner();
}
void LumoAllPluginsDemo::hideBanner() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->hideBanner();
}
void LumoAllPluginsDemo::destroyBanner() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->destroyBanner();
}
void LumoAllPluginsDemo::showNativeRect() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->showNativeRect();
}
void LumoAllPluginsDemo::hideNativeRect() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->hideNativeRect();
}
void LumoAllPluginsDemo::destroyNativeRect() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->destroyNativeRect();
}
void LumoAllPluginsDemo::showInterstitialMainMenu() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::MainMenuPlay);
}
void LumoAllPluginsDemo::showInterstitialExit() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::Location1);
}
void LumoAllPluginsDemo::showInterstitialStore() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::ItemSelectNext);
}
void LumoAllPluginsDemo::showCrossPromoInterstitial() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->ShowInterstitial(PlaceholderName::MainMenuPlay);
}
// The callback captures this and runs after the call has returned, so this is also passed as the
// owner: the manager then skips the callback once the screen is destroyed. Without the owner it
// would call into a dead object.
void LumoAllPluginsDemo::showRewardedMainMenuVideo() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance())
    ads->ShowRewardedVideo(
        PlaceholderName::MainMenuRewarded, [this](const std::string& s, const std::string& t) { reward(s, t); }, this);
}
void LumoAllPluginsDemo::showRewardedStoreVideo() {
  if (LumoAdsManager* ads = LumoAdsManager::Instance())
    ads->ShowRewardedVideo(
        PlaceholderName::ItemSelectionRewarded, [this](const std::string& s, const std::string& t) { reward(s, t); }, this);
}

// The object's name is sent unchanged as the event name, so renaming a button in the scene renames
// its event.
void LumoAllPluginsDemo::FlurryEventsBtnClick(fw::GameObject* button) {
  if (!button) return;
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance()) analytics->LogEvent(button->name());
}

void LumoAllPluginsDemo::ShowCrossPromoiconsWithXButton() {
  if (CrossPromoClientController::Instance) CrossPromoClientController::Instance->ShowIcons(ScreeName::MainMenu);
}

void LumoAllPluginsDemo::reward(const std::string& adState, const std::string& /*adTag*/) {
  // Any other state grants nothing; the tag plays no part in the decision.
  if (adState != LumoAdsManager::kRewardState) return;
  fw::Log::Info("You got 100 coins reward");
  // The total is read from the setting each time, so it continues from earlier rewards: a stored
  // 250 becomes 350 and the label reads "Total Coins: 350". It is stored before the label is
  // touched, so coins count even without a label.
  const int total = kTotalCoins.Get() + 100;
  kTotalCoins.Set(total);
  if (totalCoins) totalCoins->set_text("Total Coins: " + std::to_string(total));
}
