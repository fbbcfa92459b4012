/*
 * Sets up one level button from values passed in by its cell: click handler, markers, label and
 * height on the wave. It holds no level record, only the position, which a click hands back to the
 * cell to decide what to start.
 */
#include "game/ui/MapLevelComponent.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/ComponentRegistry.h"

FW_COMPONENT(MapLevelComponent);

void MapLevelComponent::Visit(fw::Archive& a) {
  a("mapLevelButton", mapLevelButton);
  a("completedMarker", completedMarker);
  a("currentMarker", currentMarker);
  a("lockedMarker", lockedMarker);
  a("LevelText", LevelText);
  a("LevelNo", LevelNo);
  a("rect", rect);
}

float MapLevelComponent::WaveHeight(int levelNo) {
  return kWaveAmplitude * static_cast<float>(std::sin(static_cast<double>(levelNo)));
}

fw::ui::RectTransform* MapLevelComponent::Rect() {
  if (!rect) rect = GetComponent<fw::ui::RectTransform>();
  return rect.Get();
}

void MapLevelComponent::UpdateMapLevel(std::function<void(int)> levelButtonClickHandler, bool isCompleted,
                                       bool isCurrentLevel, bool isUnlocked, int episode, int levelNo) {
  LevelNo = levelNo;
  if (mapLevelButton) {
    // Clears earlier handlers, so setting the same button up again does not make one tap start two
    // actions.
    mapLevelButton->onClick.RemoveAllListeners();
    mapLevelButton->interactable = isUnlocked;
    // Calling an empty std::function throws, so a missing handler leaves the button without a
    // listener.
    if (levelButtonClickHandler)
      mapLevelButton->onClick.AddListener(
          this, [handler = std::move(levelButtonClickHandler), levelNo] { handler(levelNo); });
  }
  if (completedMarker) completedMarker->SetActive(isCompleted);
  if (currentMarker) currentMarker->SetActive(isCurrentLevel);
  if (lockedMarker) lockedMarker->SetActive(!isUnlocked);
  // Both inputs count from 0: episode 1, level 4 is labelled "2-5".
  if (LevelText) LevelText->set_text(std::to_string(episode + 1) + "-" + std::to_string(levelNo + 1));
  // Writes x as well as y, so the caller must place x after this call.
  if (fw::ui::RectTransform* r = Rect()) r->anchoredPosition = {0.0f, -WaveHeight(levelNo)};
}
