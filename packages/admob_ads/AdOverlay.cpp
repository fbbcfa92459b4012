/*
 * Builds ad pictures out of UI objects: a banner strip or a full-screen page, each under a fresh
 * root with its own canvas. Banner and FullScreen return that root, not the strip or page, so a
 * caller that wants to add buttons takes the root's first child. AddButton and AddLabel hang
 * further objects under the parent they are given. Nothing is remembered here: the caller keeps
 * the root and has to destroy it, since it survives scene loads.
 */
#include "packages/admob_ads/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fw {
namespace {

GameObject* Root(const std::string& name) {
  GameObject* root = GameObject::Create(name);
  root->set_layer(5);  // UI
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<ui::Canvas>()->sortOrder = AdOverlay::kSortOrder;
  return root;
}

}  // namespace

GameObject* AdOverlay::Banner(const std::string& name, glm::vec2 anchor, glm::vec2 size, const std::string& caption) {
  GameObject* root = Root(name);
  GameObject* strip = GameObject::Create("Strip", root->transform());
  auto* rect = strip->AddComponent<ui::RectTransform>();
  // Without a positive width the strip is stretched between anchors at x 0 and 1, where a
  // sizeDelta.x of 0 leaves it exactly as wide as the screen. The pivot repeats the anchor, so a
  // bottom strip (y 1) grows upwards from the edge instead of past it.
  if (size.x <= 0.0f) {
    rect->anchorMin = {0.0f, anchor.y};
    rect->anchorMax = {1.0f, anchor.y};
    rect->pivot = anchor;
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, size.y};
  } else {
    rect->Place(anchor, {0.0f, 0.0f}, size);
  }
  auto* image = strip->AddComponent<ui::Image>();
  image->color = {0.16f, 0.42f, 0.78f, 1.0f};
  image->raycastTarget = true;
  AddLabel(strip, "Caption", caption, 18, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  return root;
}

GameObject* AdOverlay::FullScreen(const std::string& name, const std::string& caption) {
  GameObject* root = Root(name);
  // Has to stay the root's first child: AdVideoOverlay and PennantInterstitial find the page with
  // children().front().
  GameObject* page = GameObject::Create("Page", root->transform());
  page->AddComponent<ui::RectTransform>()->Stretch();
  auto* image = page->AddComponent<ui::Image>();
  image->color = {0.07f, 0.08f, 0.11f, 1.0f};
  image->raycastTarget = true;
  page->AddComponent<ui::ModalLayer>();
  page->AddComponent<ui::BackKeyTarget>();
  AddLabel(page, "Caption", caption, 40, {0.5f, 0.0f}, {0.0f, 120.0f}, {1000.0f, 80.0f});
  return root;
}

ui::Button* AdOverlay::AddButton(GameObject* page, const std::string& name, const std::string& label, glm::vec2 anchor,
                                 glm::vec2 offset) {
  GameObject* object = GameObject::Create(name, page->transform());
  object->AddComponent<ui::RectTransform>()->Place(anchor, offset, {220.0f, 70.0f});
  object->AddComponent<ui::Image>()->color = {0.93f, 0.55f, 0.18f, 1.0f};
  auto* button = object->AddComponent<ui::Button>();
  AddLabel(object, "Text", label, 28, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  return button;
}

ui::Text* AdOverlay::AddLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                              glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  GameObject* object = GameObject::Create(name, parent->transform());
  auto* rect = object->AddComponent<ui::RectTransform>();
  // Unless both width and height are positive, the label fills its parent, and anchor and offset
  // are ignored. Banner and button captions rely on this by passing a size of 0 × 0.
  if (size.x <= 0.0f || size.y <= 0.0f) {
    rect->Stretch();
  } else {
    rect->Place(anchor, offset, size);
  }
  auto* label = object->AddComponent<ui::Text>();
  label->set_text(text);
  label->fontSize = fontSize;
  label->bold = true;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = {1.0f, 1.0f, 1.0f, 1.0f};
  return label;
}

}  // namespace fw
