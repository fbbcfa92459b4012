/*
 * Shows one shared yes/no panel whose title, labels and actions are supplied anew by each Show()
 * call. SetUpButton() prepares each button from its action, and the panel becomes visible only
 * after both are ready.
 */
#include "game/ui/InfoPanelWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/LumoSoundManager.h"

FW_COMPONENT(InfoPanelWidget);

fw::Ref<InfoPanelWidget> InfoPanelWidget::Instance;

void InfoPanelWidget::Visit(fw::Archive& a) {
  a("infoPanelWidget", infoPanelWidget);
  a("titleText", titleText);
  a("YesButtonText", YesButtonText);
  a("NoButtonText", NoButtonText);
  a("YesButton", YesButton);
  a("NoButton", NoButton);
}

void InfoPanelWidget::RegisterMethods(fw::MethodTable& m) { m.Add("Hide", &InfoPanelWidget::Hide); }

void InfoPanelWidget::Awake() {
  // A live instance other than this one keeps its place, and the newcomer's object is destroyed.
  const bool duplicate = Instance && Instance.Get() != this;
  if (!duplicate) Instance = this;
  if (duplicate) fw::Object::Destroy(gameObject());
  fw::GameObject::DontDestroyOnLoad(gameObject());
}

namespace {
void PlayButtonClick() {
  if (LumoSoundManager::instance) LumoSoundManager::instance->PlayButtonSound(SoundType::ButtonClick);
}

void SetUpButton(fw::ui::Button* button, fw::ui::Text* label, const std::string& name,
                 std::function<void()> action) {
  if (!button) return;
  // An empty std::function converts to false, so passing no action hides that button and gives a
  // panel with a single choice.
  button->gameObject()->SetActive(static_cast<bool>(action));
  if (!action) return;
  // A press runs the action but does not close the panel; that takes a call to Hide().
  button->onClick.AddListener([action = std::move(action)] {
    PlayButtonClick();
    action();
  });
  if (label) label->set_text(name);
}
}  // namespace

void InfoPanelWidget::Show(const std::string& Title, const std::string& yesButtonName, std::function<void()> success,
                           const std::string& noButtonName, std::function<void()> failure) {
  if (titleText) titleText->set_text(Title);
  // The listeners carry no owner, so all are cleared here; otherwise a press would also run the
  // actions of earlier Show() calls.
  if (YesButton) YesButton->onClick.RemoveAllListeners();
  if (NoButton) NoButton->onClick.RemoveAllListeners();
  SetUpButton(YesButton.Get(), YesButtonText.Get(), yesButtonName, std::move(success));
  SetUpButton(NoButton.Get(), NoButtonText.Get(), noButtonName, std::move(failure));
  if (infoPanelWidget) infoPanelWidget->SetActive(true);
}

void InfoPanelWidget::Hide() {
  if (infoPanelWidget) infoPanelWidget->SetActive(false);
}
