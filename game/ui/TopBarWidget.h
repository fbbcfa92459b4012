#pragma once
// TopBarWidget: the bar above the menu screens with the coin balance and the buttons
// for settings, exit, more games, profile and rankings. It survives scene loads, so the
// mission-end screen shows it too.
//
// Lifecycle
//   Awake      the first instance publishes `Instance`; a later copy (a reloaded menu
//              scene) destroys its object. Either way the object is kept across scene
//              loads, so it must be a root object. The kept instance hides the bar
//              whenever a level starts (GameManager::OnLevelStarting).
//   OnEnable   replaces every button's click handlers with its own and shows the coin
//              balance. The mission-end screen calls OnEnable() directly when it shows
//              the bar, to bind the buttons again.
//   OnDisable  removes the handlers it added.
//
// Exit asks for confirmation in the menu scene (build index 1) and elsewhere goes back
// to the splash scene at once. "More games" asks, then opens `developerPageUrl`.
// Main thread only.
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class TopBarWidget : public fw::Behaviour {
 public:
  static fw::Ref<TopBarWidget> Instance;

  // Scene data.
  fw::Ref<fw::GameObject> topBarWidget;  // the bar's root
  fw::Ref<fw::ui::Button> SettingsButton;
  fw::Ref<fw::ui::Button> ExitButton;
  fw::Ref<fw::ui::Button> AdButton;
  fw::Ref<fw::ui::Button> MoreGamesButton;
  fw::Ref<fw::ui::Button> PlayerProfileButton;
  fw::Ref<fw::ui::Button> rankingButton;
  fw::Ref<fw::GameObject> moreGamesPanel;
  fw::Ref<fw::ui::Button> moreGameYesBtn;
  // The panel's "no" button: its click plays the click sound and closes the panel.
  fw::Ref<fw::ui::Button> moreGameNoBtn;
  fw::Ref<fw::ui::Text> coinsText;
  fw::Ref<fw::GameObject> ExitPopup;
  fw::Ref<fw::ui::Button> ExitYesButton;
  fw::Ref<fw::ui::Button> ExitNoButton;
  // The maker's developer page in the platform's app store (a setting of the scene).
  std::string developerPageUrl;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  void Show();
  void Hide();
  // Re-reads the coin balance ("Coins", default 0) into `coinsText`. Call after every
  // change of the balance.
  void Refresh();

  // Button handlers; each plays ButtonClick.
  void SettingsButtonClicked();   // opens the settings screen
  void ExitButtonClicked();       // menu: asks; elsewhere: loads the splash scene
  void ExitYesButtonClicked();    // quits the program
  void ExitNoButtonClicked();     // closes the question
  void AdButtonClicked();         // sound only
  void MoreGamesBtnClick();       // shows the more-games question
  void OpenMoreGames();           // opens the developer page, closes the question
  void PlayerProfileClicked();    // opens the profile screen
  void RankingButtonClicked();    // shows the bar and the rankings screen
  void NoButtonClickMoreGamesPanel();  // sound only

 private:
  // The buttons this bar binds, with their handlers.
  template <class F>
  void ForEachButton(F&& f);
  bool listening_ = false;  // subscribed to GameManager::OnLevelStarting
};
