#pragma once
// A headless engine with one 1280 × 720 canvas and helpers to build elements.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace fw::ui::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UiService::SetScreenSize(1280, 720);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // An element at `anchor` (also its pivot), moved by `position`, of `size` units.
  GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size) {
    GameObject* g = GameObject::Create(name, (parent ? parent : canvasObject)->transform());
    g->AddComponent<RectTransform>()->Place(anchor, position, size);
    return g;
  }
  // The same with an Image, so that it takes pointer input.
  GameObject* Panel(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
    GameObject* g = Element(name, parent, anchor, position, size);
    g->AddComponent<Image>();
    return g;
  }
  static ScreenRect RectOf(GameObject* g) { return g->GetComponent<RectTransform>()->GetScreenRect(); }
  static glm::vec2 Centre(GameObject* g) {
    const ScreenRect r = RectOf(g);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace fw::ui::test
