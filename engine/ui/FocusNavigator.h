#pragma once
// FocusNavigator: the keyboard and game pad focus of the menus. Owned by UiService,
// which runs it in the input phase after the pointers and the back key.
//
//   move    arrow keys, the pad's d-pad and left stick: the focus goes to the nearest
//           control in that direction whose centre is ahead of the focused one's:
//           first those overlapping it across the direction (straight below however
//           wide), then those within 45 degrees, then any; nearer first
//   press   Enter, Space, the pad's A: a button clicks (its onClick listeners run), a
//           toggle flips
//   slider  left and right move a focused horizontal slider by a tenth of its range
//           (one step with whole numbers); up and down leave it
//
// Only controls a player could tap right now take part: shown, interactable, not
// covered (a pointer at their visible centre reaches them), inside the topmost modal
// layer when one is shown; and only while a menu is up (a modal layer or a shown
// BackKeyTarget), so a mission's HUD keeps its keys. The first key or pad press shows
// the focus ring (on the control nearest the top-left corner when none is focused);
// a mouse press or a touch hides it again. A focused control inside a scroll view is
// scrolled into view. Input is read only when one of these keys changes: idle frames
// cost a few lookups and allocate nothing.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ScreenRect.h"

namespace fw {
class InputService;
class UiMesh;
}  // namespace fw

namespace fw::ui {

class UiService;
class UiTree;

class FocusNavigator {
 public:
  explicit FocusNavigator(UiService& ui) : ui_(ui) {}

  glm::vec4 ringColor{1.0f, 0.84f, 0.25f, 1.0f};
  float ringWidth = 4.0f;  // layout units

  void Process(const InputService& input);
  // The focused control's object; null for none.
  GameObject* Focused() const { return focused_.Get(); }
  // The ring is drawn (a key or pad press came after the last pointer press).
  bool RingVisible() const { return visible_ && focused_; }
  // Focuses a control (or nothing, with null) and shows the ring.
  void SetFocus(GameObject* control);
  // Adds the ring round the focused control to `mesh`, when visible and shown.
  void Populate(UiMesh& mesh, const UiTree& tree) const;

 private:
  struct Candidate {
    GameObject* object;
    ScreenRect rect;  // the visible part
  };
  void CollectCandidates();
  const Candidate* FindCandidate(const GameObject* object) const;
  void Move(glm::vec2 direction);
  void Press();
  void ScrollIntoView();

  UiService& ui_;
  Ref<GameObject> focused_;
  bool visible_ = false;
  bool stickHeld_ = false;
  std::vector<Candidate> candidates_;  // kept for its capacity
};

}  // namespace fw::ui
