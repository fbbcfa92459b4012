#pragma once
// AdOverlay: the pictures the ad-network stand-ins draw through the UI. Each overlay
// is a root object with its own canvas (sort order kSortOrder: above the game's
// screens, below the native message box), kept across scene loads.
//
//   Banner(name, anchor, size, caption)   a coloured strip of `size` layout units at a
//                                         screen anchor ((0,0) top-left … (1,1)
//                                         bottom-right); a width of 0 spans the screen
//   FullScreen(name, caption)             an opaque full-screen page that takes every
//                                         pointer press, with a caption at its top; a
//                                         modal layer (above every pop-up shown before
//                                         it) whose BackKeyTarget lists no button yet
//   AddButton(page, name, label, anchor, offset)   a 220 × 70 button on the page
//
// Objects are made in the current engine's active scene; a running engine is
// required. Main thread only.
#include <string>

#include <glm/vec2.hpp>

namespace fw {

class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui

class AdOverlay {
 public:
  static constexpr int kSortOrder = 20000;

  static GameObject* Banner(const std::string& name, glm::vec2 anchor, glm::vec2 size, const std::string& caption);
  static GameObject* FullScreen(const std::string& name, const std::string& caption);
  static ui::Button* AddButton(GameObject* page, const std::string& name, const std::string& label, glm::vec2 anchor,
                               glm::vec2 offset);
  static ui::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                            glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
};

}  // namespace fw
