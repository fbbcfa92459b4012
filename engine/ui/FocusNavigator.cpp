/*
 * Reads one direction or one press per frame from keys and pad, rebuilds the list of controls that
 * can be reached now, and acts on the focused one. Process drives the sequence: CollectCandidates
 * must run before FindCandidate and Move, which work only on that list. Focus itself is kept as a
 * Ref between frames, while the list holds raw pointers and is rebuilt for each input handled.
 * Populate runs separately and draws the ring from the tree it is given, so it checks again that
 * the control can be reached.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/InputService.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiTree.h"

namespace fw::ui {
namespace {

glm::vec2 Centre(const ScreenRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

bool KeyOrPad(const InputService& in, const char* key, const char* pad) {
  return in.GetKeyDown(key) || in.GetGamepadButtonDown(pad);
}

}  // namespace

void FocusNavigator::SetFocus(GameObject* control) {
  focused_ = control;
  visible_ = control != nullptr;
}

// A frame without a new direction or press returns before the tree is touched. When several
// directions go down together the last test wins, and the stick overrides the keys.
void FocusNavigator::Process(const InputService& in) {
  if (in.GetMouseButtonDown(kMouseLeft)) visible_ = false;
  for (const Touch& t : in.touches())
    if (t.phase == TouchPhase::Began) visible_ = false;

  glm::vec2 direction(0.0f);
  if (KeyOrPad(in, "up", "dpup")) direction = {0, -1};
  if (KeyOrPad(in, "down", "dpdown")) direction = {0, 1};
  if (KeyOrPad(in, "left", "dpleft")) direction = {-1, 0};
  if (KeyOrPad(in, "right", "dpright")) direction = {1, 0};
  const glm::vec2 stick(in.GetGamepadAxis("leftx"), in.GetGamepadAxis("lefty"));
  const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
  // Two thresholds make one push of the stick one step: it fires above 0.6 and rearms only below
  // 0.3, so a stick hovering around 0.6 does not repeat. Holding it over does not repeat either.
  if (reach < 0.3f) stickHeld_ = false;
  if (reach > 0.6f && !stickHeld_) {
    stickHeld_ = true;
    // The larger axis decides: (0.7, -0.5) moves right. An exact diagonal counts as vertical.
    direction = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0)
                                                       : glm::vec2(0, stick.y > 0 ? 1 : -1);
  }
  const bool alt = in.GetKey("left alt") || in.GetKey("right alt");  // Alt+Enter is fullscreen
  const bool press = (!alt && (in.GetKeyDown("return") || in.GetKeyDown("keypad enter"))) || in.GetKeyDown("space") ||
                     in.GetGamepadButtonDown("a");
  if (direction == glm::vec2(0.0f) && !press) return;

  CollectCandidates();
  if (candidates_.empty()) return;
  // With the ring hidden, or the focus no longer among the candidates, this input is used up by
  // showing the ring: even Enter clicks nothing yet.
  if (!FindCandidate(focused_.Get()) || !visible_) {
    // The first press shows where the focus is, or puts it on the first control.
    if (!FindCandidate(focused_.Get())) {
      const Candidate* first = &candidates_.front();
      // Height counts four times as much as the distance from the left: a control at (0, 150)
      // scores 150 and beats one at (400, 100), which scores 200. On a tie the earlier one in the
      // tree stays.
      for (const Candidate& c : candidates_)
        if (c.rect.y + c.rect.x * 0.25f < first->rect.y + first->rect.x * 0.25f) first = &c;
      focused_ = first->object;
    }
    visible_ = true;
    ScrollIntoView();
    return;
  }
  if (press) {
    Press();
  } else {
    Move(direction);
  }
  // Click listeners, a toggle, a slider or scrolling may have changed what the tree describes.
  ui_.InvalidateTree();
}

// Leaves the list empty when no menu is up, which makes Process return without changing the focus.
// The tree is invalidated first so that the rectangles and layers are current.
void FocusNavigator::CollectCandidates() {
  candidates_.clear();
  ui_.InvalidateTree();
  const UiTree& tree = ui_.Tree();
  const std::vector<UiNode>& nodes = tree.Nodes();
  bool menuUp = tree.TopLayerStart() > 0;
  for (std::size_t i = 0; i < nodes.size() && !menuUp; ++i) {
    const auto* back = nodes[i].object->GetComponent<BackKeyTarget>();
    menuUp = back && back->enabled();
  }
  if (!menuUp) return;
  for (std::size_t i = tree.TopLayerStart(); i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    auto* control = n.object->GetComponent<Selectable>();
    if (!control || !control->IsInteractable() || !n.interactable) continue;
    const ScreenRect visible = n.clipped ? UiLayout::Intersect(n.rect, n.clip) : n.rect;
    // A control clipped down to less than a pixel in either direction counts as scrolled out of
    // sight.
    if (visible.width < 1.0f || visible.height < 1.0f) continue;
    // The test point is the centre of the visible part, not of the whole control, which may lie
    // outside its clip. A hit on a descendant counts too, since a button's label or icon can lie
    // on top of it.
    const UiNode* hit = tree.Raycast(Centre(visible));
    if (!hit || !(hit->object == n.object || hit->object->transform()->IsChildOf(n.object->transform()))) continue;
    candidates_.push_back({n.object, visible});
  }
}

// The result points into candidates_ and is good only until the next CollectCandidates.
const FocusNavigator::Candidate* FocusNavigator::FindCandidate(const GameObject* object) const {
  if (!object) return nullptr;
  for (const Candidate& c : candidates_)
    if (c.object == object) return &c;
  return nullptr;
}

void FocusNavigator::Move(glm::vec2 direction) {
  const Candidate* from = FindCandidate(focused_.Get());
  if (!from) return;
  // Only a slider lying along the pressed axis takes the key; a vertical one falls through, so
  // left and right move the focus away from it. With a range of 0 to 50 a step is 5, and on a
  // RightToLeft slider the left key raises the value.
  if (auto* slider = from->object->GetComponent<Slider>(); slider && direction.x != 0.0f) {
    const bool horizontal =
        slider->direction == Slider::Direction::LeftToRight || slider->direction == Slider::Direction::RightToLeft;
    if (horizontal) {
      const float sign = slider->direction == Slider::Direction::RightToLeft ? -direction.x : direction.x;
      const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
      slider->set_value(slider->value() + sign * step);
      return;
    }
  }
  // Best first: a control in the focused one's beam (overlapping it across the
  // direction), then one within 45 degrees, then anything ahead; nearer first.
  const glm::vec2 origin = Centre(from->rect);
  const bool vertical = direction.y != 0.0f;
  const Candidate* best = nullptr;
  int bestTier = 3;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates_) {
    if (&c == from) continue;
    const glm::vec2 d = Centre(c.rect) - origin;
    const float along = d.x * direction.x + d.y * direction.y;
    // Centres must be more than a pixel ahead, so neighbours in the same row are not reached by up
    // or down.
    if (along <= 1.0f) continue;
    const float a0 = vertical ? from->rect.x : from->rect.y, a1 = vertical ? from->rect.Right() : from->rect.Bottom();
    const float b0 = vertical ? c.rect.x : c.rect.y, b1 = vertical ? c.rect.Right() : c.rect.Bottom();
    // The empty space between the two spans across the direction, 0 when they overlap or touch.
    // Moving down from a control spanning x 100 to 200, one spanning 260 to 300 has a gap of 60;
    // with its centre 80 below it is tier 1 and scores 80 + 120 + 65 = 265.
    const float gap = std::max(0.0f, std::max(b0 - a1, a0 - b1));
    const float offset = std::abs(vertical ? d.x : d.y);
    const int tier = gap == 0.0f ? 0 : gap <= along ? 1 : 2;
    const float score = along + 2.0f * gap + 0.5f * offset;
    // The tier is compared before the score, so a distant control in the beam beats a close one
    // beside it.
    if (tier < bestTier || (tier == bestTier && score < bestScore)) {
      bestTier = tier;
      bestScore = score;
      best = &c;
    }
  }
  if (!best) return;
  focused_ = best->object;
  ScrollIntoView();
}

// Acts on the component directly, without pointer events. Button is looked up first, so an object
// carrying both a Button and a Toggle only clicks; a control with neither ignores the press.
void FocusNavigator::Press() {
  GameObject* g = focused_.Get();
  if (!g) return;
  if (auto* button = g->GetComponent<Button>()) {
    if (button->IsInteractable()) button->onClick.Invoke();
  } else if (auto* toggle = g->GetComponent<Toggle>()) {
    if (toggle->IsInteractable()) toggle->set_isOn(!toggle->isOn());
  }
}

// Only the nearest active scroll view above the control is moved; ones further out stay where they
// are.
void FocusNavigator::ScrollIntoView() {
  GameObject* g = focused_.Get();
  if (!g) return;
  for (GameObject* up = g->Parent(); up; up = up->Parent()) {
    auto* scroll = up->GetComponent<ScrollRect>();
    if (!scroll || !scroll->isActiveAndEnabled()) continue;
    // Resolved afresh because a candidate's rectangle is already cut to its visible part and would
    // never stick out of the view.
    const ScreenRect r = UiLayout::Resolve(g).rect;
    const ScreenRect v = scroll->ViewRect();
    glm::vec2 shift(0.0f);
    // The smallest shift that brings the control inside: in a view from 100 to 500, a control from
    // 480 to 540 moves by -40. An axis on which the control is larger than the view is left alone,
    // since it cannot fit.
    if (r.width <= v.width) {
      if (r.x < v.x) shift.x = v.x - r.x;
      else if (r.Right() > v.Right()) shift.x = v.Right() - r.Right();
    }
    if (r.height <= v.height) {
      if (r.y < v.y) shift.y = v.y - r.y;
      else if (r.Bottom() > v.Bottom()) shift.y = v.Bottom() - r.Bottom();
    }
    if (shift != glm::vec2(0.0f)) scroll->ScrollBy(shift);
    return;
  }
}

void FocusNavigator::Populate(UiMesh& mesh, const UiTree& tree) const {
  if (!RingVisible()) return;
  const UiNode* n = tree.Find(focused_.Get());
  if (!n) return;
  // The width follows the canvas scale but stays at least 2 pixels: 4 units at 1.5 pixels each
  // give 6.
  const float w = std::max(2.0f, ringWidth * (n->canvas ? n->unitsToPixels.y : 1.0f));
  const ScreenRect r = n->clipped ? UiLayout::Intersect(n->rect, n->clip) : n->rect;
  const UiNode* hit = tree.Raycast(Centre(r));  // not while something covers it
  if (!hit || !(hit->object == n->object || hit->object->transform()->IsChildOf(n->object->transform()))) return;
  const glm::u8vec4 color(ringColor * 255.0f);
  // The ring lies outside the control's rectangle, so a clip left from earlier geometry could cut
  // it off.
  mesh.ClearClip();
  // The top and bottom strips include the corners and the side strips fit between them, so a
  // translucent ring colour is not blended twice there.
  mesh.AddQuad({r.x - w, r.y - w, r.width + 2 * w, w}, color);
  mesh.AddQuad({r.x - w, r.Bottom(), r.width + 2 * w, w}, color);
  mesh.AddQuad({r.x - w, r.y, w, r.height}, color);
  mesh.AddQuad({r.Right(), r.y, w, r.height}, color);
}

}  // namespace fw::ui
