/*
 * Hides the mission's briefing panel when its play button is clicked, listening only between
 * OnEnable and OnDisable.
 */
#include "game/mission/LevelTargetHandler.h"

#include "engine/core/ComponentRegistry.h"

FW_COMPONENT(LevelTargetHandler);

void LevelTargetHandler::Visit(fw::Archive& a) {
  a("PlayerTargetWidgit", PlayerTargetWidgit);
  a("playButton", playButton);
}

fw::Component::SceneFieldProblem LevelTargetHandler::CheckSceneFields() const {
  if (!PlayerTargetWidgit) return {"PlayerTargetWidgit", "the briefing panel object"};
  if (!playButton) return {"playButton", "the briefing panel's play button"};
  return {};
}

void LevelTargetHandler::RegisterMethods(fw::MethodTable& m) {
  m.Add("PlayButtonClicked", &LevelTargetHandler::PlayButtonClicked);
}

void LevelTargetHandler::OnEnable() {
  // Each enable adds a handler; OnDisable empties the list, so enabling again does not stack a
  // second one.
  if (playButton) playButton->onClick.AddListener(this, [this] { PlayButtonClicked(); });
}

void LevelTargetHandler::OnDisable() {
  if (playButton) playButton->onClick.RemoveAllListeners();
}

void LevelTargetHandler::PlayButtonClicked() {
  if (PlayerTargetWidgit) PlayerTargetWidgit->SetActive(false);
}
