/*
 * Keeps one talent cell in step with its stored level and opens the detail box for it. Refresh()
 * derives currentLevel from the settings store, and both the click handler and IncreaseLevel()
 * work from that field. IncreaseLevel() writes the new level back and then refreshes, so the
 * marker follows the store.
 */
#include "game/ui/GridCellComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/TalentDetialBox.h"
#include "game/ui/TalentsWidget.h"
#include "game/ui/UiPosition.h"
#include "game/core/SettingsKeys.h"

FW_COMPONENT(GridCellComponent);

void GridCellComponent::RegisterMethods(fw::MethodTable& m) {
  m.Add("Refresh", &GridCellComponent::Refresh);
  m.Add("TalentClickHandler", &GridCellComponent::TalentClickHandler);
  m.Add("IncreaseLevel", &GridCellComponent::IncreaseLevel);
}

void GridCellComponent::Visit(fw::Archive& a) {
  a("lockedMarker", lockedMarker);
  a("button", button);
  Talent::VisitLevels(a, "talentLevels", talentLevels);
  a("currentLevel", currentLevel);
}

void GridCellComponent::Start() {
  if (!button) return;
  button->onClick.ReplaceListeners(this, [this] { TalentClickHandler(); });
}

void GridCellComponent::OnEnable() { Refresh(); }

std::string GridCellComponent::LevelKey() const { return talentLevels.empty() ? std::string() : talentLevels[0].Name; }

void GridCellComponent::Refresh() {
  if (talentLevels.empty()) {
    currentLevel = -1;
  } else {
    const int stored = SettingsKeys::TalentLevel.Get(LevelKey());
    const int last = static_cast<int>(talentLevels.size()) - 1;
    // Brings the value into -1..last, so that it can index talentLevels once it is known not to be
    // negative. With three records last is 2: a stored 5 is shown as 2, a stored -4 as -1.
    currentLevel = stored < -1 ? -1 : stored;
    if (currentLevel > last) {
      fw::Log::Warning("Talent \"" + LevelKey() + "\": stored level " + std::to_string(stored) +
                       " is beyond its last level " + std::to_string(last) + "; shown as level " +
                       std::to_string(last));
      currentLevel = last;
    }
  }
  if (lockedMarker) lockedMarker->SetActive(currentLevel < 0);
}

void GridCellComponent::IncreaseLevel() {
  if (talentLevels.empty()) return;
  const int last = static_cast<int>(talentLevels.size()) - 1;
  if (currentLevel < last) {
    ++currentLevel;
    // The level was already raised, so this reads the record of the level just reached: going from
    // -1 to 0 adds the value of record 0.
    SettingsKeys::CombatLevel.Set(SettingsKeys::CombatLevel.Get() +
                                  talentLevels[static_cast<size_t>(currentLevel)].NextCombatLevelValue);
    SettingsKeys::TalentLevel.Set(LevelKey(), currentLevel);
  }
  fw::Log::Info("Current Level  : " + std::to_string(currentLevel));
  Refresh();
}

void GridCellComponent::TalentClickHandler() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
  TalentDetialBox* box = TalentDetialBox::Instance.Get();
  if (!box) return;
  const glm::vec3 position = UiPosition::Of(gameObject());
  // Must come before the lookup below, since -1 cast to size_t would index far outside the vector.
  if (currentLevel < 0 || talentLevels.empty()) {
    box->LockedPopup(position);
    return;
  }
  const Talent& t = talentLevels[static_cast<size_t>(currentLevel)];
  box->Init(position, t.Name, t.description, currentLevel, t.talentName, t.talentValue, t.NextTalentValue,
            t.CombatLevelName, t.CombatLevelValue, t.NextCombatLevelValue);
}
