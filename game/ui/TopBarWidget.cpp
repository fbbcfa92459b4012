/*
 * Keeps a single bar alive across scenes and turns its button clicks into screens, pop-ups, scene
 * loads or quitting. Awake decides which instance stays, and only that one listens for level
 * starts. ForEachButton pairs buttons with handlers for both OnEnable and OnDisable, so binding
 * and unbinding cover the same set. Handlers play the click sound first, then reach other screens
 * through their static Instance and skip that step when there is none.
 */
#include "game/ui/TopBarWidget.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/system/Application.h"
#include "game/core/GameManager.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/PlayerProfileWidget.h"
#include "game/ui/RankingWidget.h"
#include "game/ui/SettingsWidget.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(TopBarWidget);

fw::Ref<TopBarWidget> TopBarWidget::Instance;

namespace {
// Build indices as used by ExitButtonClicked; they must match the order of the scenes in the
// build.
constexpr int kMenuSceneIndex = 1;
constexpr int kSplashSceneIndex = 0;

void PlayButtonClick() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
}
}  // namespace

void TopBarWidget::Visit(fw::Archive& a) {
  a("topBarWidget", topBarWidget);
  a("SettingsButton", SettingsButton);
  a("ExitButton", ExitButton);
  a("AdButton", AdButton);
  a("MoreGamesButton", MoreGamesButton);
  a("PlayerProfileButton", PlayerProfileButton);
  a("rankingButton", rankingButton);
  a("moreGamesPanel", moreGamesPanel);
  a("moreGameYesBtn", moreGameYesBtn);
  a("moreGameNoBtn", moreGameNoBtn);
  a("coinsText", coinsText);
  a("ExitPopup", ExitPopup);
  a("ExitYesButton", ExitYesButton);
  a("ExitNoButton", ExitNoButton);
  a("developerPageUrl", developerPageUrl);
}

void TopBarWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &TopBarWidget::Show);
  m.Add("Hide", &TopBarWidget::Hide);
  m.Add("Refresh", &TopBarWidget::Refresh);
}

// Lifecycle ---------------------------------------------------------------------------

void TopBarWidget::Awake() {
  // An Instance that already points to this object is no duplicate, so the bar never destroys
  // itself as its own copy.
  const bool duplicate = Instance && Instance.Get() != this;
  if (!duplicate) Instance = this;
  if (duplicate) fw::Object::Destroy(gameObject());
  fw::GameObject::DontDestroyOnLoad(gameObject());
  // A duplicate leaves before subscribing, so listening_ stays false and its OnDestroy does not
  // touch the event.
  if (duplicate) return;
  GameManager::OnLevelStarting.Add(this, [this] { Hide(); });
  listening_ = true;
}

// Calls f with each button and the member function its click runs. A button added here is bound
// and unbound without further changes. moreGameNoBtn is left out because its click also closes the
// panel, so OnEnable and OnDisable treat it separately.
template <class F>
void TopBarWidget::ForEachButton(F&& f) {
  f(SettingsButton, &TopBarWidget::SettingsButtonClicked);
  f(ExitButton, &TopBarWidget::ExitButtonClicked);
  f(ExitYesButton, &TopBarWidget::ExitYesButtonClicked);
  f(ExitNoButton, &TopBarWidget::ExitNoButtonClicked);
  f(AdButton, &TopBarWidget::AdButtonClicked);
  f(MoreGamesButton, &TopBarWidget::MoreGamesBtnClick);
  f(moreGameYesBtn, &TopBarWidget::OpenMoreGames);
  f(PlayerProfileButton, &TopBarWidget::PlayerProfileClicked);
  f(rankingButton, &TopBarWidget::RankingButtonClicked);
}

void TopBarWidget::OnEnable() {
  ForEachButton([this](const fw::Ref<fw::ui::Button>& button, void (TopBarWidget::*handler)()) {
    if (!button) return;
    // The handler pointer is captured by value because the click comes long after this call has
    // returned. Replacing rather than adding keeps one handler per button when OnEnable runs
    // again.
    button->onClick.ReplaceListeners(this, [this, handler] { (this->*handler)(); });
  });
  if (moreGameNoBtn) {
    moreGameNoBtn->onClick.ReplaceListeners(this, [this] {
      NoButtonClickMoreGamesPanel();
      if (moreGamesPanel) moreGamesPanel->SetActive(false);
    });
  }
  // Picks up balance changes made while the bar was disabled.
  Refresh();
}

void TopBarWidget::OnDisable() {
  ForEachButton([this](const fw::Ref<fw::ui::Button>& button, void (TopBarWidget::*)()) {
    if (button) button->onClick.RemoveListener(this);
  });
  if (moreGameNoBtn) moreGameNoBtn->onClick.RemoveListener(this);
}

void TopBarWidget::OnDestroy() {
  // The subscribed lambda holds a raw this, so it has to be removed before the object goes away.
  if (listening_) GameManager::OnLevelStarting.Remove(this);
}

// Showing -----------------------------------------------------------------------------

void TopBarWidget::Show() {
  if (topBarWidget) topBarWidget->SetActive(true);
}

void TopBarWidget::Hide() {
  if (topBarWidget) topBarWidget->SetActive(false);
}

void TopBarWidget::Refresh() {
  if (coinsText) coinsText->set_text(std::to_string(SettingsKeys::Coins.Get()));
}

// Buttons -----------------------------------------------------------------------------

void TopBarWidget::SettingsButtonClicked() {
  PlayButtonClick();
  if (SettingsWidget::Instance) SettingsWidget::Instance->Show();
}

void TopBarWidget::ExitButtonClicked() {
  PlayButtonClick();
  const fw::Scene* scene = fw::SceneManager::GetActiveScene();
  // With no active scene this takes the else branch. Index 1 opens the question, while index 2,
  // for example, loads scene 0 without asking.
  if (scene && scene->buildIndex() == kMenuSceneIndex) {
    if (ExitPopup) ExitPopup->SetActive(true);
  } else {
    fw::SceneManager::LoadScene(kSplashSceneIndex);
  }
}

void TopBarWidget::ExitYesButtonClicked() {
  PlayButtonClick();
  fw::Application::Quit();
}

void TopBarWidget::ExitNoButtonClicked() {
  PlayButtonClick();
  if (ExitPopup) ExitPopup->SetActive(false);
}

void TopBarWidget::AdButtonClicked() { PlayButtonClick(); }

void TopBarWidget::MoreGamesBtnClick() {
  PlayButtonClick();
  if (moreGamesPanel) moreGamesPanel->SetActive(true);
}

void TopBarWidget::OpenMoreGames() {
  PlayButtonClick();
  if (developerPageUrl.empty())
    fw::Log::Warning("TopBarWidget: no developer page address is set");
  else
    fw::Application::OpenURL(developerPageUrl);
  // The panel closes whether or not an address was set.
  if (moreGamesPanel) moreGamesPanel->SetActive(false);
}

void TopBarWidget::PlayerProfileClicked() {
  PlayButtonClick();
  if (PlayerProfileWidget::Instance) PlayerProfileWidget::Instance->Show();
}

void TopBarWidget::RankingButtonClicked() {
  PlayButtonClick();
  // The bar is shown before the rankings screen is looked up, so it appears even when that screen
  // has no instance.
  Show();
  if (RankingWidget::Instance) RankingWidget::Instance->Show();
}

// The panel is closed by the lambda in OnEnable, not here, so calling this alone leaves it open.
void TopBarWidget::NoButtonClickMoreGamesPanel() { PlayButtonClick(); }
