#pragma once
// RankingWidget: the rankings screen — a list of rows with generated names and random
// points (no server behind it). Three tabs and a refresh button all show a new list:
// the loading object for 1 s of game time, then OnRefreshRanks and the list. A press
// while the list is loading starts the second over.
//
// Lifecycle
//   Awake      `Instance` if none is alive.
//   OnEnable   replaces the click handlers of the back, tab and refresh buttons.
//   OnDisable  removes them.
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "packages/tween/Tween.h"

class RankingWidget : public fw::Behaviour {
 public:
  static fw::Ref<RankingWidget> Instance;
  // Raised when a new list is shown; every row fills itself again.
  static fw::Event<> OnRefreshRanks;
  // Seconds of game time the loading object shows.
  static constexpr float kLoadingSeconds = 1.0f;

  // Scene data.
  fw::Ref<fw::GameObject> rankingWidget;  // the screen's root
  fw::Ref<fw::ui::Button> TalentButton;
  fw::Ref<fw::ui::Button> KillsButton;
  fw::Ref<fw::ui::Button> HeadshotButton;
  fw::Ref<fw::ui::Button> refreshButton;
  fw::Ref<fw::ui::Button> BackButton;
  fw::Ref<fw::GameObject> loadingGo;
  fw::Ref<fw::GameObject> contentGo;
  // Pictures behind the rank number: ranks 1 to 3, then every later rank.
  std::vector<std::string> RankingNoBGSprites;
  // Row backgrounds, used in turn.
  std::vector<std::string> RpwBGSprites;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Shows the top bar and the screen, then a new list.
  void Show();
  void Hide();
  // ButtonClick; hides the list and shows the loading object; 1 s later raises
  // OnRefreshRanks and shows the list again.
  void RefreshButtonClickHandler();
  void BackButtonClickHandler();
  // Marks `tab` as the active tab (full colour; the others dimmed). Show marks the last
  // one pressed, the first tab at first.
  void SelectTab(fw::ui::Button* tab);
  fw::ui::Button* ActiveTab() const { return activeTab_.Get(); }
  static constexpr glm::vec4 kInactiveTabTint{0.45f, 0.5f, 0.6f, 1.0f};

 private:
  fw::Ref<fw::ui::Button> activeTab_;
  fw::DelayedCallId pending_ = 0;
};
