#pragma once
// MapLevelComponent: one level button of an episode's row on the campaign map, set up
// by its episode cell (MapCellComponent) through UpdateMapLevel.
//
// The rows follow a wave: level n sits 50 × sin(n) layout units above the row's middle
// line (n in radians: 0, 42.1, 45.5, 7.1, … for n = 0, 1, 2, 3). Layout y grows
// downwards, so the anchored y is −50 × sin(n). The cell places the x.
// Main thread only.
#include <functional>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class MapLevelComponent : public fw::Behaviour {
 public:
  // Layout units between the row's middle line and the highest and lowest button.
  static constexpr float kWaveAmplitude = 50.0f;

  // Scene data (the level-button template).
  fw::Ref<fw::ui::Button> mapLevelButton;
  fw::Ref<fw::GameObject> completedMarker;
  fw::Ref<fw::GameObject> currentMarker;
  fw::Ref<fw::GameObject> lockedMarker;
  fw::Ref<fw::ui::Text> LevelText;
  // The level's position in its episode, from 0.
  int LevelNo = 0;
  // The button's rectangle: the RectTransform of this object, found on first use.
  fw::Ref<fw::ui::RectTransform> rect;

  void Visit(fw::Archive& a) override;

  // Sets the button up for level `LevelNo` of episode `episode` (both from 0): its click
  // calls levelButtonClickHandler(LevelNo) and works only when `isUnlocked`; the three
  // markers show `isCompleted`, `isCurrentLevel` and not `isUnlocked`; the label reads
  // "{episode + 1}-{LevelNo + 1}"; the button moves onto the wave (y only).
  void UpdateMapLevel(std::function<void(int)> levelButtonClickHandler, bool isCompleted, bool isCurrentLevel,
                      bool isUnlocked, int episode, int LevelNo);

  // Height above the row's middle line, in layout units, of level position n.
  static float WaveHeight(int levelNo);

 private:
  fw::ui::RectTransform* Rect();
};
