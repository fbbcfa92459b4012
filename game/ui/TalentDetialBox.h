#pragma once
// TalentDetialBox: the pop-up with a talent's current and next values, and the locked
// notice for a talent not yet acquired. Positions are UI positions (UiPosition.h).
// `Instance` is set when the first box is created while none is alive.
//
// Closing: each of the optional close buttons hides what it sits on (the box or the
// notice); opening one of them hides the other.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TalentDetialBox : public fw::Behaviour {
 public:
  static fw::Ref<TalentDetialBox> Instance;

  // Scene data.
  fw::Ref<fw::ui::RectTransform> rectTransform;  // the box; its object is shown and hidden
  fw::Ref<fw::GameObject> lockedNotice;
  fw::Ref<fw::ui::Text> TalentTitleText;
  fw::Ref<fw::ui::Text> TalentDescriptionText;
  fw::Ref<fw::ui::Text> CurrentLevelText;
  fw::Ref<fw::ui::Text> NextLevelText;
  fw::Ref<fw::ui::Text> CurrentLevelTalentTitleText;
  fw::Ref<fw::ui::Text> CurrentLevelTalentValueText;
  fw::Ref<fw::ui::Text> NextLevelTalentValueText;
  fw::Ref<fw::ui::Text> CurrentLevelCombatTitleText;
  fw::Ref<fw::ui::Text> CurrentLevelCombatValueText;
  fw::Ref<fw::ui::Text> NextLevelCombatValueText;
  fw::Ref<fw::ui::Button> boxCloseButton;
  fw::Ref<fw::ui::Button> noticeCloseButton;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(fw::Archive& a) override;

  // Fills the box ("Level <currentLevel + 1>", "Level <currentLevel + 2>", the values as
  // decimal numbers), moves it to `position` and shows it.
  void Init(const glm::vec3& position, const std::string& talentTitle, const std::string& description,
            int currentLevel, const std::string& curentLevelTalentTitle, int currentLevelTalentValue,
            int nextLevelTalentValue, const std::string& currentLevelCombatTitle, int currentCombatLevelValue,
            int nextLevelCombatValue);
  // Moves the notice and the box to `position`, shows the notice, hides the box.
  void LockedPopup(const glm::vec3& position);
};
