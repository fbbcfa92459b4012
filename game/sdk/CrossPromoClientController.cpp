/*
 * Rotates promoted app icons on one button and decides when that button can be seen. A list
 * arrives through the server controller's event, is copied into apps_ and is walked by the Rotate
 * coroutine, which leaves the shown app's address and package in currentURL and currentPackage for
 * OnClick. Visibility rests on two independent switches: the panel's scale, set by ShowIcons and
 * HideIcons, and its active state, set by the hide button, Rotate and
 * ShowIconsAfterHiddenInterval. The icon shows only when both are on.
 */
#include "game/sdk/CrossPromoClientController.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/system/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sdk/CrossPromotionServerController.h"
#include "game/sdk/LumoAnalyticsManager.h"
#include "game/sdk/LumoLogsManager.h"

FW_COMPONENT(CrossPromoClientController);

fw::Ref<CrossPromoClientController> CrossPromoClientController::Instance;

namespace {
fw::ui::Image* PictureOf(const fw::Ref<fw::ui::Button>& button) {
  return button ? button->gameObject()->GetComponent<fw::ui::Image>() : nullptr;
}
void ScalePanel(const fw::Ref<fw::GameObject>& panel, float scale) {
  if (panel) panel->transform()->localScale = glm::vec3(scale);
}
}  // namespace

void CrossPromoClientController::Visit(fw::Archive& a) {
  a("_crossPromoModel", _crossPromoModel);
  a("_crossPromoBtn", _crossPromoBtn);
  a("_Bagde", _Bagde);
  a("_CrossPromoPannel", _CrossPromoPannel);
  a("_hideButton", _hideButton);
}

void CrossPromoClientController::RegisterMethods(fw::MethodTable& m) {
  m.Add("ShowIcons", &CrossPromoClientController::ShowIcons);
  m.Add("HideIcons", &CrossPromoClientController::HideIcons);
  m.Add("OnClick", &CrossPromoClientController::OnClick);
  m.Add("HideBtnClick", &CrossPromoClientController::HideBtnClick);
  m.Add("ShowIconsAfterHiddenInterval", &CrossPromoClientController::ShowIconsAfterHiddenInterval);
}

void CrossPromoClientController::Awake() {
  if (Instance && Instance.Get() != this) {
    fw::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  fw::GameObject::DontDestroyOnLoad(gameObject());
  HideFlag = false;
}

void CrossPromoClientController::Start() {
  if (_crossPromoBtn) _crossPromoBtn->onClick.AddListener(this, [this] { OnClick(); });
  if (_hideButton) {
    if (auto* hide = _hideButton->GetComponent<fw::ui::Button>()) hide->onClick.AddListener(this, [this] { HideBtnClick(); });
  }
  ScalePanel(_CrossPromoPannel, 0.0f);
  if (_CrossPromoPannel) _CrossPromoPannel->SetActive(false);
  if (fw::ui::Image* picture = PictureOf(_crossPromoBtn)) picture->set_enabled(false);
  if (_Bagde) _Bagde->set_enabled(false);
  // Registered under `this`, the same key OnDestroy passes to Remove; the lambda captures `this`,
  // so the registration must not outlive the component.
  CrossPromotionServerController::_onCrossPromoIconLoaded.Add(
      this, [this](const std::vector<AppDetails>& apps) { CrossPromotionServerController__onCrossPromoIconLoaded(apps); });
}

void CrossPromoClientController::OnDestroy() {
  CrossPromotionServerController::_onCrossPromoIconLoaded.Remove(this);
  AppDetails::ReleaseTexture(texture_);
}

void CrossPromoClientController::CrossPromotionServerController__onCrossPromoIconLoaded(
    const std::vector<AppDetails>& apps) {
  LumoLogsManager::instance().DebugLog(this, "onCrossPromoIconLoaded");
  // Copied because the sender's vector is a local of its routine, while Rotate keeps reading the
  // list long afterwards.
  apps_ = apps;
  // Zero means no rotation has been started. Two loops running together would both advance
  // currentIndex and skip apps.
  if (rotation_) StopCoroutine(rotation_);
  rotation_ = StartCoroutine(Rotate());
}

fw::Routine CrossPromoClientController::Rotate() {
  while (true) {
    if (!apps_.empty()) {
      // currentIndex survives a change of list, so it may lie past the end of a shorter one: index
      // 4 with three apps restarts at 0.
      if (currentIndex < 0 || currentIndex >= static_cast<int>(apps_.size())) currentIndex = 0;
      fw::ui::Image* picture = PictureOf(_crossPromoBtn);
      if (picture) picture->set_enabled(true);
      if (_Bagde) _Bagde->set_enabled(true);
      // Without the HideFlag test, the next pass would bring back a panel the player has just
      // hidden.
      if (_CrossPromoPannel && !HideFlag) _CrossPromoPannel->SetActive(true);
      // This reference is used only before the co_await; during the wait a new list can replace
      // apps_ and leave it dangling.
      const AppDetails& app = apps_[static_cast<std::size_t>(currentIndex)];
      if (app.icon) AppDetails::ShowPicture(picture, *app.icon, texture_);
      currentURL = app.url;
      currentPackage = app.packageName;
      // From here on currentIndex names the next app, not the one on screen. With three apps it
      // runs 0, 1, 2, 0.
      currentIndex = (currentIndex + 1) % static_cast<int>(apps_.size());
    }
    // Stands outside the test for an empty list, because a pass without a wait would loop forever.
    co_await fw::WaitRealtime(kRotateSeconds);
  }
}

void CrossPromoClientController::ShowIcons(ScreeName screen) {
  const int index = static_cast<int>(screen);
  // A screen outside the range, or one with no model in the scene data, keeps the position, size
  // and hide button of the previous call.
  if (index >= 0 && index <= static_cast<int>(ScreeName::ItemSelection) &&
      index < static_cast<int>(_crossPromoModel.size())) {
    const CrossPromoModel& model = _crossPromoModel[static_cast<std::size_t>(index)];
    if (_hideButton) _hideButton->SetActive(model.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
    if (_CrossPromoPannel) {
      if (auto* rect = _CrossPromoPannel->GetComponent<fw::ui::RectTransform>()) {
        rect->anchoredPosition = {model.iconPosition.x, model.iconPosition.y};
        rect->sizeDelta = model.iconSize;
      }
    }
  }
  // Changes the scale only; a panel deactivated by HideBtnClick stays hidden until it is activated
  // again.
  ScalePanel(_CrossPromoPannel, 1.0f);
}

// The rotation and the active state are left alone, so a later ShowIcons reveals whichever app is
// current by then.
void CrossPromoClientController::HideIcons() { ScalePanel(_CrossPromoPannel, 0.0f); }

void CrossPromoClientController::HideBtnClick() {
  // The flag has to be set as well as the panel deactivated, since Rotate keeps running and
  // activates the panel on each pass while the flag is false.
  HideFlag = true;
  if (_CrossPromoPannel) _CrossPromoPannel->SetActive(false);
  if (_hideButton) _hideButton->SetActive(false);
}

void CrossPromoClientController::ShowIconsAfterHiddenInterval() {
  HideFlag = false;
  // Activated here so the icon need not wait up to kRotateSeconds for the next pass of Rotate.
  if (_CrossPromoPannel) _CrossPromoPannel->SetActive(true);
  if (_hideButton) _hideButton->SetActive(true);
}

// Relies on the values saved by Rotate rather than on apps_[currentIndex], which is already the
// following app.
void CrossPromoClientController::OnClick() {
  if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
    analytics->LogEvent("cp_icon_clk_" + currentPackage);
  fw::Application::OpenURL(currentURL);
}
