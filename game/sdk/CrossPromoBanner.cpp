/*
 * Shows promoted apps in turn on one button. The loaded event delivers a list, which is copied and
 * starts the Rotate routine; each round puts one picture on the button and stores the matching
 * address and package for OnClick. Visibility has two switches: rotation activates the panel,
 * while the show and hide methods set its scale.
 */
#include "game/sdk/CrossPromoBanner.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/sdk/CrossPromotionServerController.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/sdk/LumoLogsManager.h"

FW_COMPONENT(CrossPromoBanner);

fw::Ref<CrossPromoBanner> CrossPromoBanner::Instance;

namespace {
fw::ui::Image* PictureOf(const fw::Ref<fw::ui::Button>& button) {
  return button ? button->gameObject()->GetComponent<fw::ui::Image>() : nullptr;
}
void ScalePanel(const fw::Ref<fw::GameObject>& panel, float scale) {
  if (panel) panel->transform()->localScale = glm::vec3(scale);
}
}  // namespace

void CrossPromoBanner::Visit(fw::Archive& a) {
  a("_crossPromoBtn", _crossPromoBtn);
  a("_CrossPromoPannel", _CrossPromoPannel);
}

void CrossPromoBanner::RegisterMethods(fw::MethodTable& m) {
  m.Add("ShowCrossPromoBanner", &CrossPromoBanner::ShowCrossPromoBanner);
  m.Add("HideCrossPromoBanner", &CrossPromoBanner::HideCrossPromoBanner);
  m.Add("OnClick", &CrossPromoBanner::OnClick);
}

void CrossPromoBanner::Awake() {
  if (Instance && Instance.Get() != this) {
    fw::Object::Destroy(gameObject());
    // Returning before the assignment keeps a duplicate from replacing the live Instance.
    return;
  }
  Instance = this;
  fw::GameObject::DontDestroyOnLoad(gameObject());
}

void CrossPromoBanner::Start() {
  if (_crossPromoBtn) _crossPromoBtn->onClick.AddListener(this, [this] { OnClick(); });
  // Both switches start off, so the panel appears only after a list has arrived and
  // ShowCrossPromoBanner has been called, in either order.
  ScalePanel(_CrossPromoPannel, 0.0f);
  if (_CrossPromoPannel) _CrossPromoPannel->SetActive(false);
  if (fw::ui::Image* picture = PictureOf(_crossPromoBtn)) picture->set_enabled(false);
  CrossPromotionServerController::_onCrossPromoBannerLoaded.Add(
      this, [this](const std::vector<AppDetails>& apps) { CrossPromotionServerController__onCrossPromoBannerLoaded(apps); });
}

void CrossPromoBanner::OnDestroy() {
  // The event is static and outlives this component, so the listener that captured this must be
  // removed.
  CrossPromotionServerController::_onCrossPromoBannerLoaded.Remove(this);
  AppDetails::ReleaseTexture(texture_);
}

void CrossPromoBanner::CrossPromotionServerController__onCrossPromoBannerLoaded(const std::vector<AppDetails>& apps) {
  LumoLogsManager::instance().DebugLog(this, "onCrossPromoBannerLoaded");
  // currentIndex is not reset, so a new list continues from the position reached in the old one.
  apps_ = apps;
  // Two running rotations would advance the same index and change the picture too often.
  if (rotation_) StopCoroutine(rotation_);
  rotation_ = StartCoroutine(Rotate());
}

fw::Routine CrossPromoBanner::Rotate() {
  while (true) {
    if (!apps_.empty()) {
      // A new list may be shorter: index 4 with 3 apps starts again at 0.
      if (currentIndex < 0 || currentIndex >= static_cast<int>(apps_.size())) currentIndex = 0;
      fw::ui::Image* picture = PictureOf(_crossPromoBtn);
      if (picture) picture->set_enabled(true);
      if (_CrossPromoPannel) _CrossPromoPannel->SetActive(true);
      const AppDetails& app = apps_[static_cast<std::size_t>(currentIndex)];
      if (app.icon) AppDetails::ShowPicture(picture, *app.icon, texture_);
      currentURL = app.url;
      currentPackage = app.packageName;
      // From here currentIndex names the next app, not the shown one, which is why OnClick uses
      // the stored address and package. With 3 apps it runs 0, 1, 2, 0.
      currentIndex = (currentIndex + 1) % static_cast<int>(apps_.size());
    }
    // Kept outside the condition so that an empty list also waits; otherwise the loop would spin
    // without giving the frame back.
    co_await fw::WaitRealtime(kRotateSeconds);
  }
}

void CrossPromoBanner::ShowCrossPromoBanner() { ScalePanel(_CrossPromoPannel, 1.0f); }

void CrossPromoBanner::HideCrossPromoBanner() { ScalePanel(_CrossPromoPannel, 0.0f); }

void CrossPromoBanner::OnClick() {
  // Analytics is optional; the page opens with or without it.
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
    analytics->LogEvent("cp_banner_clk_" + currentPackage);
  fw::Application::OpenURL(currentURL);
}
