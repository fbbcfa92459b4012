#pragma once
// MapCellComponent: one episode's cell on the campaign map, spawned by MapWidget from
// its cell template and set up with UpdateMapCell.
//
// Unlocked episode: the picture, "Episode N", the progress ("Completed\n30%" and the
// bar) and a row of level buttons that the cell button shows and hides. Locked
// episode: the hint ("Complete Episode 1 Level 5") and a button that unlocks the
// episode in exchange for a rewarded video (RewardedLocation1 of the ads manager).
// Main thread only.
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Episode.h"
#include "game/ui/MapLevelComponent.h"

class MapCellComponent : public fw::Behaviour {
 public:
  // The ad state of a rewarded video watched to the end.
  static constexpr const char* kRewardComplete = "incentivized_result_complete";

  // Scene data (the cell template).
  fw::Ref<fw::ui::Button> MapCell;  // toggles the level row of an unlocked episode
  fw::Ref<fw::ui::Text> EpisodeNameText;
  fw::Ref<fw::ui::Text> EpisodeUnlockInfoText;
  fw::Ref<fw::ui::Text> ProgressValueText;
  fw::Ref<fw::GameObject> levelsRow;        // the row of level buttons
  fw::Ref<fw::GameObject> progressDisplay;  // shown for an unlocked episode
  fw::Ref<fw::GameObject> unlockInfoDisplay;  // the hint, shown for a locked episode
  fw::Ref<fw::ui::Button> watchVideoButton;   // unlock by rewarded video
  fw::Ref<fw::GameObject> LevelsScrollContent;  // parent of the level buttons
  fw::Ref<fw::ui::Image> progressFillImage;
  fw::Ref<fw::ui::Image> episodeImage;
  Episode episode;
  std::vector<fw::Ref<MapLevelComponent>> MapLevels;
  fw::Ref<MapLevelComponent> mapLevelTemplate;
  // Layout units between the x positions of two neighbouring level buttons.
  float levelSpacing = 88.0f;

  void Visit(fw::Archive& a) override;

  // (Re)builds the cell for `episode` (see above). Level buttons of an earlier build
  // are destroyed at the end of the frame and hidden at once.
  void UpdateMapCell(const Episode& episode);

  // Cell button: show the level row if hidden, hide it if shown. Plays ButtonClick.
  void ToggleEpisodeLevels();
  // A level button: starts level `levelNo` of this episode through the map.
  void OnLevelClicked(int levelNo);
  // Unlock button: asks the ads manager, when there is one, for a rewarded video at
  // placement RewardedLocation1; its answer comes to OnRewardedVideoResult (never after
  // this cell is destroyed). Without an ads manager nothing happens.
  void ShowAd();
  // The rewarded video's answer. Only kRewardComplete unlocks the campaign's episode
  // at this cell's position and its first level, rebuilds the cell and stores
  // "GState"; any other state changes nothing.
  void OnRewardedVideoResult(const std::string& adState, const std::string& adTag);

  // "Completed\n{0}%" with {0} = fraction × 100 in general form (at most seven
  // significant digits, halves away from zero, always with ".": "30", "33.33334";
  // NumberText::General).
  static std::string ProgressLabel(float fraction);
  // The episode's picture: the asset "Episodes/" + Id in the picture folder.
  static std::string EpisodePicturePath(int episodeId);
};
