/*
 * Records each message, then builds a modal box out of UI objects when the context's engine is the
 * current one. The objects form a tree: a root with the canvas and modal layer, a dimming image
 * and a panel under it, and the message and OK button under the panel. A click on OK destroys the
 * root. The record is one static list shared by all instances and is not tied to an engine.
 */
#include "packages/native_popup/MessageBoxPlugin.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fw {
namespace {

std::vector<std::string>& Record() {
  static std::vector<std::string> shown;
  return shown;
}

GameObject* Child(GameObject* parent, const char* name) {
  return GameObject::Create(name, parent->transform());
}

ui::Text* Label(GameObject* object, const std::string& text, int size) {
  auto* label = object->AddComponent<ui::Text>();
  label->set_text(text);
  label->fontSize = size;
  label->alignment = TextAnchor::MiddleCenter;
  label->wrap = true;
  label->color = {0.1f, 0.1f, 0.12f, 1.0f};
  return label;
}

}  // namespace

GameObject* MessageBoxPlugin::showAlertBox(const PopupContext& context, const std::string& message) {
  Record().push_back(message);
  Log::Info("Message box: " + message);
  // The message is already recorded at this point. A context whose engine is not the current one
  // draws nothing, just like a null one.
  if (!context.engine || !Engine::HasCurrent() || &Engine::Current() != context.engine) return nullptr;

  GameObject* box = GameObject::Create(kBoxName);
  GameObject::DontDestroyOnLoad(box);
  auto* canvas = box->AddComponent<ui::Canvas>();
  canvas->sortOrder = kSortOrder;
  box->AddComponent<ui::ModalLayer>();

  GameObject* dim = Child(box, "Dim");
  dim->AddComponent<ui::RectTransform>()->Stretch();
  auto* dimImage = dim->AddComponent<ui::Image>();
  dimImage->color = {0.0f, 0.0f, 0.0f, 0.6f};
  dimImage->raycastTarget = true;

  GameObject* panel = Child(box, "Panel");
  panel->AddComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 300.0f});
  panel->AddComponent<ui::Image>()->color = {0.95f, 0.95f, 0.96f, 1.0f};

  GameObject* text = Child(panel, "Message");
  auto* textRect = text->AddComponent<ui::RectTransform>();
  textRect->anchorMin = {0.0f, 0.0f};
  textRect->anchorMax = {1.0f, 1.0f};
  // Added to the stretched size: 640 - 48 = 592 wide, 300 - 120 = 180 high. The offset below moves
  // the text away from the edge that holds OK.
  textRect->sizeDelta = {-48.0f, -120.0f};
  textRect->anchoredPosition = {0.0f, -40.0f};
  Label(text, message, 28);

  GameObject* ok = Child(panel, "OK");
  ok->AddComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -30.0f}, {200.0f, 70.0f});
  ok->AddComponent<ui::Image>()->color = {0.2f, 0.45f, 0.85f, 1.0f};
  auto* button = ok->AddComponent<ui::Button>();
  GameObject* okText = Child(ok, "Text");
  Label(okText, "OK", 30)->color = {1.0f, 1.0f, 1.0f, 1.0f};

  box->AddComponent<ui::BackKeyTarget>()->buttons = {Ref<ui::Button>(button)};
  Ref<GameObject> boxRef(box);
  // A Ref is captured, not the raw pointer, so the test skips a box that is already gone.
  button->onClick.AddListener(box, [boxRef] {
    if (boxRef) Object::Destroy(boxRef.Get());
  });
  return box;
}

const std::vector<std::string>& MessageBoxPlugin::Shown() { return Record(); }
void MessageBoxPlugin::ClearShown() { Record().clear(); }

}  // namespace fw
