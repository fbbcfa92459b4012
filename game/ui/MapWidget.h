#pragma once
// MapWidget: the campaign map: one cell per episode (MapCellComponent) in a scrolling
// list; tapping an unlocked level starts it through GameManager::PlayGame.
//
// Lifecycle
//   Awake      publishes `Instance` if no live instance exists.
//   OnEnable   binds the back button. OnDisable removes its handlers.
//   Start      CreateMap(GameManager episodes); then, for a return with
//              GameManager::type "ShopWidget", hides the loading panel and Show().
// Main thread only.
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/Episode.h"
#include "game/core/Level.h"
#include "game/ui/MapCellComponent.h"

class MapWidget : public fw::Behaviour {
 public:
  static fw::Ref<MapWidget> Instance;

  // Scene data.
  fw::Ref<fw::GameObject> mapWidget;  // the screen's root
  fw::Ref<fw::ui::Button> backButton;
  fw::Ref<fw::ui::Button> startGameButton;  // not used by code
  fw::Ref<fw::GameObject> mapScrollContent;  // the scroll view's content: the cells
  fw::Ref<MapCellComponent> mapCellTemplate;
  // Layout units between the tops of two neighbouring cells; the content grows to fit.
  float cellSpacing = 270.0f;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Shows the top bar and activates the root.
  void Show();
  void Hide();
  // Back: home screen shown, map and shop hidden, BackBtn played.
  void BackButtonClicked();
  // Destroys the cells (at the end of the frame, hidden at once) and spawns one per
  // episode, in list order, from the template.
  void CreateMap(const std::vector<Episode>& episodes);
  // Hides the home screen and the map, plays ButtonClick, then GameManager::PlayGame.
  void StartGameButtonClicked(Episode episode, ::Level level);
  // Unlocks the episode at `episodeNo` (its levels untouched), rebuilds the map and
  // refreshes the home screen. Not stored; no code of the game calls it.
  void WatchVideoToUnlockEpisode(int episodeNo);
};
