#pragma once
// GridCellComponent: one cell of the talents grid. Its level index lives in the
// settings store under talentLevels[0].Name (-1 when absent: not acquired, shown with
// the locked marker).
//
// Lifecycle
//   Start      replaces the click handlers of `button` with TalentClickHandler.
//   OnEnable   Refresh().
// A stored level beyond the last record is shown as the last level (with a warning);
// the stored value is left as it is. A cell without records counts as not acquired
// and is never raised.
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/Talent.h"

class GridCellComponent : public fw::Behaviour {
 public:
  // Scene data.
  fw::Ref<fw::GameObject> lockedMarker;  // shown while the talent is not acquired
  fw::Ref<fw::ui::Button> button;
  std::vector<Talent> talentLevels;      // one record per level, level 0 first (or a data file path)
  // The talent's level index; -1: not acquired.
  int currentLevel = -1;

  void Start() override;
  void OnEnable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Reads the level from the settings store; shows the locked marker exactly when the
  // level is below 0.
  void Refresh();
  // Opens the detail box for the current level at this cell, or the locked notice.
  void TalentClickHandler();
  // Raises the talent one level (-1 becomes 0), adds the new level's
  // NextCombatLevelValue to "CombatLevel" (default 5), logs "Current Level  : <n>" and
  // stores the level. At the last level the talent stays there and nothing is added.
  void IncreaseLevel();
  // The settings-store key of the level ("" without records).
  std::string LevelKey() const;
};
