/*
 * Fills, places and switches between two pop-ups, the detail box and the locked notice, which
 * share one screen position. Init and LockedPopup are the two ways in: each moves its pop-up and
 * then sets both active states, so that one shows and the other hides. OnEnable gives each close
 * button a handler that hides just its own pop-up, and OnDisable takes the handlers away again.
 * Scene references may be empty, and the steps that need one are then skipped.
 */
#include "game/ui/TalentDetialBox.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LumoSoundManager.h"
#include "game/ui/UiPosition.h"

FW_COMPONENT(TalentDetialBox);

fw::Ref<TalentDetialBox> TalentDetialBox::Instance;

void TalentDetialBox::Visit(fw::Archive& a) {
  a("rectTransform", rectTransform);
  a("lockedNotice", lockedNotice);
  a("TalentTitleText", TalentTitleText);
  a("TalentDescriptionText", TalentDescriptionText);
  a("CurrentLevelText", CurrentLevelText);
  a("NextLevelText", NextLevelText);
  a("CurrentLevelTalentTitleText", CurrentLevelTalentTitleText);
  a("CurrentLevelTalentValueText", CurrentLevelTalentValueText);
  a("NextLevelTalentValueText", NextLevelTalentValueText);
  a("CurrentLevelCombatTitleText", CurrentLevelCombatTitleText);
  a("CurrentLevelCombatValueText", CurrentLevelCombatValueText);
  a("NextLevelCombatValueText", NextLevelCombatValueText);
  a("boxCloseButton", boxCloseButton);
  a("noticeCloseButton", noticeCloseButton);
}

void TalentDetialBox::Awake() {
  if (!Instance) Instance = this;
}

void TalentDetialBox::OnEnable() {
  auto bind = [this](const fw::Ref<fw::ui::Button>& button, fw::GameObject* target) {
    if (!button) return;
    // Removal comes before adding, so enabling the component repeatedly leaves one handler per
    // button. In the reverse order the new handler would be dropped too.
    button->onClick.RemoveListener(this);
    // The handler keeps its own reference and tests it at click time, so with no target the click
    // plays the sound and does nothing else.
    fw::Ref<fw::GameObject> closes(target);
    button->onClick.AddListener(this, [closes] {
      if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::BackBtn);
      if (closes) closes->SetActive(false);
    });
  };
  bind(boxCloseButton, rectTransform ? rectTransform->gameObject() : nullptr);
  bind(noticeCloseButton, lockedNotice.Get());
}

void TalentDetialBox::OnDisable() {
  if (boxCloseButton) boxCloseButton->onClick.RemoveListener(this);
  if (noticeCloseButton) noticeCloseButton->onClick.RemoveListener(this);
}

namespace {
void SetText(const fw::Ref<fw::ui::Text>& label, const std::string& text) {
  if (label) label->set_text(text);
}
}  // namespace

void TalentDetialBox::Init(const glm::vec3& position, const std::string& talentTitle, const std::string& description,
                           int currentLevel, const std::string& curentLevelTalentTitle, int currentLevelTalentValue,
                           int nextLevelTalentValue, const std::string& currentLevelCombatTitle,
                           int currentCombatLevelValue, int nextLevelCombatValue) {
  fw::GameObject* box = rectTransform ? rectTransform->gameObject() : nullptr;
  UiPosition::MoveTo(box, position);
  SetText(TalentTitleText, talentTitle);
  SetText(TalentDescriptionText, description);
  // Levels count from 0 in the data and from 1 on screen: currentLevel 0 gives "Level 1" here and
  // "Level 2" below.
  SetText(CurrentLevelText, "Level " + std::to_string(currentLevel + 1));
  SetText(NextLevelText, "Level " + std::to_string(currentLevel + 2));
  SetText(CurrentLevelTalentTitleText, curentLevelTalentTitle);
  SetText(CurrentLevelTalentValueText, std::to_string(currentLevelTalentValue));
  SetText(NextLevelTalentValueText, std::to_string(nextLevelTalentValue));
  SetText(CurrentLevelCombatTitleText, currentLevelCombatTitle);
  SetText(CurrentLevelCombatValueText, std::to_string(currentCombatLevelValue));
  SetText(NextLevelCombatValueText, std::to_string(nextLevelCombatValue));
  if (lockedNotice) lockedNotice->SetActive(false);
  // Activated last, so a hidden box already has its new texts and position when it appears.
  if (box) box->SetActive(true);
}

void TalentDetialBox::LockedPopup(const glm::vec3& position) {
  fw::GameObject* box = rectTransform ? rectTransform->gameObject() : nullptr;
  UiPosition::MoveTo(lockedNotice.Get(), position);
  UiPosition::MoveTo(box, position);
  if (lockedNotice) lockedNotice->SetActive(true);
  if (box) box->SetActive(false);
}
