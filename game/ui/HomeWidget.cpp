/*
 * Runs the menu's home screen: it binds the five screen buttons, shows the campaign progress and
 * hands over to the other screens through their static Instance references, skipping those that
 * are absent. OnEnable() attaches the button and calendar listeners and OnDisable() detaches them,
 * while Start() uses the type held by GameManager to choose which screens are up. Show() and
 * OnEnable() both go through Refresh(), so the bar and the label are read anew from GameManager.
 */
#include "game/ui/HomeWidget.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingWidget.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/DailyRewardWidget.h"
#include "game/ui/MapWidget.h"
#include "game/ui/RankingWidget.h"
#include "game/ui/ShopWidget.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/TopBarWidget.h"
#include "packages/daily_rewards/RewardCalendar.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(HomeWidget);

fw::Ref<HomeWidget> HomeWidget::Instance;

namespace {
void PlayButtonClick() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
}
void ShowTopBar() {
  if (TopBarWidget::Instance) TopBarWidget::Instance->Show();
}
}  // namespace

void HomeWidget::Visit(fw::Archive& a) {
  a("homeWidget", homeWidget);
  a("RankingButton", RankingButton);
  a("TallentsButton", TallentsButton);
  a("DailyBonusButton", DailyBonusButton);
  a("ShopButton", ShopButton);
  a("CompaignButton", CompaignButton);
  a("AdButton", AdButton);
  a("progressImage", progressImage);
  a("percentageText", percentageText);
  a("rewardAvailableNotification", rewardAvailableNotification);
}

void HomeWidget::RegisterMethods(fw::MethodTable& m) {
  m.Add("Show", &HomeWidget::Show);
  m.Add("Hide", &HomeWidget::Hide);
  m.Add("Refresh", &HomeWidget::Refresh);
}

// Lifecycle ---------------------------------------------------------------------------

void HomeWidget::Awake() {
  if (!Instance) Instance = this;
}

void HomeWidget::OnEnable() {
  auto bind = [this](const fw::Ref<fw::ui::Button>& button, void (HomeWidget::*handler)()) {
    if (!button) return;
    // The inner lambda copies the member pointer, because bind and its parameters are gone by the
    // time a click arrives.
    button->onClick.ReplaceListeners(this, [this, handler] { (this->*handler)(); });
  };
  bind(CompaignButton, &HomeWidget::CompaignButtonClicked);
  bind(ShopButton, &HomeWidget::ShopButtonClicked);
  bind(DailyBonusButton, &HomeWidget::DailyRewardButtonClicked);
  bind(TallentsButton, &HomeWidget::Talents);
  bind(RankingButton, &HomeWidget::Rankings);
  fw::RewardCalendar::OnRewardAvailable.Add(this, [this] { DailyRewardsInterface_OnRewardAvailable(); });
  fw::RewardCalendar::OnRewardClaimed.Add(this, [this] { DailyRewardsInterface_OnRewardClaimed(); });
  Refresh();
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayBGMusic(SoundType::MainMenu);
}

void HomeWidget::Start() {
  // A missing GameManager counts as an empty type, so the home screen is shown then too.
  const std::string type = GameManager::Instance ? GameManager::Instance->type : std::string();
  if (type.empty()) {
    if (LoadingWidget::Instance) LoadingWidget::Instance->Hide();
    Show();
  }
  if (type == kShopReturnType) {
    if (MapWidget::Instance) MapWidget::Instance->Show();
    if (ShopWidget::Instance) ShopWidget::Instance->Show();
  } else {
    // An empty type also comes through here after Show(), which leaves the home screen without the
    // map or shop over it.
    if (MapWidget::Instance) MapWidget::Instance->Hide();
    if (ShopWidget::Instance) ShopWidget::Instance->Hide();
  }
  if (SettingsKeys::ShowDailyBonus.Get() == 0) {
    // Goes through the button's handler, so the click sound plays here as well.
    DailyRewardButtonClicked();
    SettingsKeys::ShowDailyBonus.Set(1);
  }
  // Step 4, the cursor lock: the menu never locks the pointer (only a mission's look
  // control does), and the engine offers the game no lock state to release here.
}

void HomeWidget::OnDisable() {
  // Clears every listener on these five buttons, not just those of this widget. AdButton is not in
  // the list, so a handler that another component put on it stays.
  for (const auto* button : {&CompaignButton, &ShopButton, &DailyBonusButton, &TallentsButton, &RankingButton})
    if (*button) (*button)->onClick.RemoveAllListeners();
  fw::RewardCalendar::OnRewardAvailable.Remove(this);
  fw::RewardCalendar::OnRewardClaimed.Remove(this);
}

// Showing -----------------------------------------------------------------------------

void HomeWidget::Show() {
  ShowTopBar();
  if (homeWidget) homeWidget->SetActive(true);
  Refresh();
}

void HomeWidget::Hide() {
  if (homeWidget) homeWidget->SetActive(false);
}

std::string HomeWidget::PercentageLabel(float progress) {
  const float scaled = progress * 100.0f;
  double whole = std::floor(static_cast<double>(scaled));
  const double rest = static_cast<double>(scaled) - whole;
  // The fmod test is true for an odd whole part, so a tie moves up only from an odd number: 0.375
  // gives 37.5 and becomes "38%", while 0.125 gives 12.5 and stays "12%". Comparing with 0.0
  // rather than 1.0 also covers negative odd values, for which fmod returns -1.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return std::to_string(static_cast<long long>(whole)) + "%";
}

void HomeWidget::Refresh() {
  // Without a GameManager the bar is empty and the label reads "0%". The bar takes the unrounded
  // value, so at 0.125 it is filled to 12.5 percent beside a label of "12%".
  const float p = GameManager::Instance ? GameManager::Instance->GameProgress() : 0.0f;
  if (percentageText) percentageText->set_text(PercentageLabel(p));
  if (progressImage) progressImage->set_fillAmount(p);
}

// Buttons -----------------------------------------------------------------------------

void HomeWidget::CompaignButtonClicked() {
  PlayButtonClick();
  // Only the map replaces the home screen; the other handlers leave the home root active beneath
  // the screen they open.
  Hide();
  if (MapWidget::Instance) MapWidget::Instance->Show();
}

void HomeWidget::ShopButtonClicked() {
  PlayButtonClick();
  if (ShopWidget::Instance) ShopWidget::Instance->Show();
}

void HomeWidget::DailyRewardButtonClicked() {
  PlayButtonClick();
  if (DailyRewardWidget::Instance) DailyRewardWidget::Instance->Show();
}

void HomeWidget::Talents() {
  PlayButtonClick();
  ShowTopBar();
  if (TalentsWidget::Instance) TalentsWidget::Instance->Show();
}

void HomeWidget::Rankings() {
  PlayButtonClick();
  ShowTopBar();
  if (RankingWidget::Instance) RankingWidget::Instance->Show();
}

void HomeWidget::DailyRewardsInterface_OnRewardAvailable() {
  if (rewardAvailableNotification) rewardAvailableNotification->SetActive(true);
}

void HomeWidget::DailyRewardsInterface_OnRewardClaimed() {
  if (rewardAvailableNotification) rewardAvailableNotification->SetActive(false);
}
