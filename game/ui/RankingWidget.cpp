/*
 * Runs the rankings screen and its timed loading phase. Show, the tabs and the refresh button all
 * end in RefreshButtonClickHandler, which swaps the list for the loading object and schedules a
 * delayed call that raises OnRefreshRanks and swaps them back. A tab changes only the highlight:
 * the event carries no argument that would tell the rows which tab is active. pending_ holds the
 * id of the waiting call, or 0 when none is waiting.
 */
#include "game/ui/RankingWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/TopBarWidget.h"

FW_COMPONENT(RankingWidget);

fw::Ref<RankingWidget> RankingWidget::Instance;
fw::Event<> RankingWidget::OnRefreshRanks;

void RankingWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &RankingWidget::Show);
  m.Add("Hide", &RankingWidget::Hide);
  m.Add("RefreshButtonClickHandler", &RankingWidget::RefreshButtonClickHandler);
  m.Add("BackButtonClickHandler", &RankingWidget::BackButtonClickHandler);
}

void RankingWidget::Visit(fw::Archive& a) {
  a("rankingWidget", rankingWidget);
  a("TalentButton", TalentButton);
  a("KillsButton", KillsButton);
  a("HeadshotButton", HeadshotButton);
  a("refreshButton", refreshButton);
  a("BackButton", BackButton);
  a("loadingGo", loadingGo);
  a("contentGo", contentGo);
  a("RankingNoBGSprites", RankingNoBGSprites);
  a("RpwBGSprites", RpwBGSprites);
}

void RankingWidget::Awake() {
  if (!Instance) Instance = this;
}

void RankingWidget::OnEnable() {
  auto bind = [this](const fw::Ref<fw::ui::Button>& button, void (RankingWidget::*handler)()) {
    if (!button) return;
    button->onClick.ReplaceListeners(this, [this, handler] { (this->*handler)(); });
  };
  bind(BackButton, &RankingWidget::BackButtonClickHandler);
  // The tabs refresh like the refresh button and show which one was pressed last.
  for (const fw::Ref<fw::ui::Button>* tab : {&TalentButton, &KillsButton, &HeadshotButton}) {
    if (!*tab) continue;
    fw::ui::Button* pressed = tab->Get();
    // `pressed` is captured by value, so each handler keeps its own tab after the loop has moved
    // on.
    pressed->onClick.ReplaceListeners(this, [this, pressed] {
      SelectTab(pressed);
      RefreshButtonClickHandler();
    });
  }
  bind(refreshButton, &RankingWidget::RefreshButtonClickHandler);
}

void RankingWidget::OnDisable() {
  for (const auto* button : {&BackButton, &TalentButton, &KillsButton, &HeadshotButton, &refreshButton})
    if (*button) (*button)->onClick.RemoveListener(this);
}

void RankingWidget::SelectTab(fw::ui::Button* tab) {
  // Recolours all three tabs from scratch, so the previous one need not be remembered. A null
  // `tab` matches no button and dims them all.
  activeTab_ = tab;
  for (const fw::Ref<fw::ui::Button>* t : {&TalentButton, &KillsButton, &HeadshotButton})
    if (*t) (*t)->normalColor = t->Get() == tab ? glm::vec4(1.0f) : kInactiveTabTint;
}

void RankingWidget::Show() {
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
  SelectTab(activeTab_ ? activeTab_.Get() : TalentButton.Get());
  if (rankingWidget) rankingWidget->SetActive(true);
  // Goes through the button handler, so opening the screen asks for the click sound too.
  RefreshButtonClickHandler();
}

void RankingWidget::Hide() {
  if (rankingWidget) rankingWidget->SetActive(false);
}

void RankingWidget::RefreshButtonClickHandler() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
  if (contentGo) contentGo->SetActive(false);
  if (loadingGo) loadingGo->SetActive(true);
  // Cancelled first so that one call at most is waiting: a second press 0.6 s into the loading
  // brings the list at 1.6 s, not at 1 s.
  fw::Tween::Cancel(pending_);
  pending_ = fw::Tween::DelayedCall(this, kLoadingSeconds, [this] {
    // Cleared before the event, so that a listener asking for another refresh does not have its
    // new id overwritten.
    pending_ = 0;
    // Raised while the list is still hidden, so the rows change out of sight.
    OnRefreshRanks.Invoke();
    if (contentGo) contentGo->SetActive(true);
    if (loadingGo) loadingGo->SetActive(false);
  });
}

void RankingWidget::BackButtonClickHandler() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::BackBtn);
  Hide();
}
