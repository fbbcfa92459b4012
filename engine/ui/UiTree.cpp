/*
 * Flattens the shown canvases into one list of nodes in drawing order, each with its pixel
 * rectangle, alpha, clip and input flags. Build sends every canvas through the recursive Visit,
 * which derives a child's values from its parent's. Modal layers met on the way are set aside and
 * visited after the canvases, which puts them at the end of the list and so on top. Raycast then
 * reads the list backwards and Populate forwards. Graphics sit in an array of their own, where a
 * node owns one contiguous range.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"

namespace fw::ui {
namespace {

// What the UI pass does with a component, by its type: found with dynamic_cast the
// first time a type is met and kept per TypeInfo (one per component type), so a pass
// costs one table look-up per component instead of a cast per kind.
enum Role : std::uint8_t {
  // The eight roles fill the byte; a ninth needs a wider type here, in Slot, in the map and in
  // RoleOf.
  kRect = 1 << 0,
  kUiBehaviour = 1 << 1,
  kGraphic = 1 << 2,
  kScroll = 1 << 3,
  kGroup = 1 << 4,
  kMask = 1 << 5,
  kModal = 1 << 6,
  kSafeArea = 1 << 7,
};

std::uint8_t RoleOf(Component* c) {
  // A small direct-mapped table in front of the map: a pass meets a dozen types over
  // and over. Main thread only.
  struct Slot {
    const TypeInfo* type = nullptr;
    std::uint8_t role = 0;
  };
  static Slot recent[64];
  static std::unordered_map<const TypeInfo*, std::uint8_t> roles;
  const TypeInfo* type = &c->Type();
  // The lowest address bits are shifted out, as alignment makes them differ little, and the next
  // six choose one of the 64 slots. Two types sharing a slot only push each other out to the map,
  // since the whole pointer is compared.
  Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
  if (slot.type == type) return slot.role;
  std::uint8_t role = 0;
  if (const auto it = roles.find(type); it != roles.end()) {
    role = it->second;
  } else {
    if (dynamic_cast<RectTransform*>(c)) role |= kRect;
    if (dynamic_cast<UiBehaviour*>(c)) role |= kUiBehaviour;
    if (dynamic_cast<Graphic*>(c)) role |= kGraphic;
    if (dynamic_cast<ScrollRect*>(c)) role |= kScroll;
    if (dynamic_cast<CanvasGroup*>(c)) role |= kGroup;
    if (dynamic_cast<RectMask*>(c)) role |= kMask;
    if (dynamic_cast<ModalLayer*>(c)) role |= kModal;
    if (dynamic_cast<SafeArea*>(c)) role |= kSafeArea;
    roles.emplace(type, role);
  }
  slot = Slot{type, role};
  return role;
}

}  // namespace

void UiTree::Clear() {
  nodes_.clear();
  graphics_.clear();
  viewports_.clear();
  hooks_.clear();
  lifted_.clear();
  liftOrder_ = 0;
  topLayerStart_ = 0;
}

void UiTree::Build(const std::vector<Canvas*>& canvases, glm::vec2 screen, const ScreenRect& safe) {
  Clear();
  screen_ = screen;
  safe_ = safe;
  for (Canvas* canvas : canvases) {
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    Visit(canvas->gameObject(), nullptr, canvas);
  }
  // Modal layers, lowest first; layers met inside one join the queue.
  while (!lifted_.empty()) {
    // min_element returns the first of equals, so layers of the same order are placed in the order
    // they were met.
    auto next = std::min_element(lifted_.begin(), lifted_.end(),
                                 [](const Lifted& a, const Lifted& b) { return a.order < b.order; });
    // A copy, because the entry is erased and Visit may add to lifted_, while the parent pointer
    // passed below must hold for the whole visit.
    const Lifted layer = *next;
    lifted_.erase(next);
    // Overwritten for each layer, so it ends up at the last one placed, the topmost.
    topLayerStart_ = nodes_.size();
    liftOrder_ = layer.order;
    Visit(layer.object, layer.hasParent ? &layer.parent : nullptr, layer.canvas, true);
  }
  liftOrder_ = 0;
}

void UiTree::Visit(GameObject* object, const UiNode* parent, Canvas* canvas, bool lifted) {
  if (!object->activeInHierarchy() || object->IsPendingDestroy()) return;
  const glm::vec3 s3 = object->transform()->localScale;
  if (std::abs(s3.x) < UiLayout::kMinScale || std::abs(s3.y) < UiLayout::kMinScale) return;
  // Mirrored elements are placed by size alone: a scale of -2 counts as 2.
  const glm::vec2 scale = glm::abs(glm::vec2(s3.x, s3.y));

  UiNode node;
  node.object = object;
  node.canvas = canvas;
  node.firstGraphic = static_cast<std::uint32_t>(graphics_.size());
  RectTransform* rt = nullptr;
  CanvasGroup* group = nullptr;
  ScrollRect* scroll = nullptr;
  bool mask = false;
  const ModalLayer* layer = nullptr;
  bool safeArea = false;
  bool groupInteractable = true;
  // hooks_ serves as a stack shared by the recursion: this element's entries start here and are
  // removed before its children are visited.
  const size_t firstHook = hooks_.size();
  bool groupBlocks = true;
  for (const auto& owned : object->components()) {
    Component* c = owned.get();
    const std::uint8_t role = RoleOf(c);
    if (role == 0 || c->IsPendingDestroy()) continue;
    // Taken before the enabled check, so the RectTransform counts whatever its enabled state.
    if (role & kRect) {
      rt = static_cast<RectTransform*>(c);
      continue;
    }
    if (!c->enabled()) continue;
    if (role & kUiBehaviour) {
      auto* ub = static_cast<UiBehaviour*>(c);
      if (ub->IsRaycastTarget()) node.raycastTarget = true;
      if (role & kGraphic) graphics_.push_back(static_cast<Graphic*>(ub));
      if (role & kScroll) scroll = static_cast<ScrollRect*>(ub);
      if (role & kModal) layer = static_cast<ModalLayer*>(ub);
      hooks_.push_back(ub);
    } else if (role & kGroup) {
      auto* cg = static_cast<CanvasGroup*>(c);
      // Only the first enabled group sets the alpha.
      if (!group) group = cg;
      // Every enabled group on the element has its say in these two, as
      // Selectable::IsInteractable asks them.
      groupInteractable = groupInteractable && cg->interactable;
      groupBlocks = groupBlocks && cg->blocksRaycasts;
    } else if (role & kMask) {
      mask = true;
    } else if (role & kSafeArea) {
      safeArea = true;
    }
  }
  if (layer && !lifted) {
    // Its turn comes after everything else; a layer inside another one stays above it.
    graphics_.resize(node.firstGraphic);
    // What was collected is taken back, since the layer's own turn collects it again; otherwise
    // its graphics would stay in the array twice.
    hooks_.resize(firstHook);
    Lifted waiting;
    waiting.object = object;
    // Copied because `parent` points to a local of the calling Visit, which is gone when the
    // layer's turn comes.
    if (parent) waiting.parent = *parent;
    waiting.hasParent = parent != nullptr;
    waiting.canvas = canvas;
    // A layer of order 3 met inside one of order 7 waits with 7, so it is placed after the outer
    // one and before any layer of order 8.
    waiting.order = std::max(layer->shownOrder(), liftOrder_);
    lifted_.push_back(waiting);
    return;
  }
  node.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - node.firstGraphic;

  if (!parent) {
    // A root canvas fills the screen, whatever its own RectTransform says.
    node.rect = ScreenRect{0.0f, 0.0f, screen_.x, screen_.y};
    node.unitsToPixels = glm::vec2(canvas->ScaleFor(screen_, glm::vec2(safe_.width, safe_.height)));
    // Groups above the canvas still decide whether its controls can be used.
    for (const GameObject* g = object->Parent(); g; g = g->Parent()) {
      for (const auto& owned : g->components()) {
        Component* c = owned.get();
        if ((RoleOf(c) & kGroup) && c->enabled() && !static_cast<CanvasGroup*>(c)->interactable)
          node.interactable = false;
      }
    }
  } else {
    node.rect = RectTransform::Compute(rt, parent->rect, parent->unitsToPixels, scale);
    node.unitsToPixels = parent->unitsToPixels * scale;
    node.alpha = parent->alpha;
    node.interactable = parent->interactable;
    node.blocksRaycasts = parent->blocksRaycasts;
    node.clipped = parent->clipped;
    node.clip = parent->clip;
    if (safeArea) node.rect = safe_;
  }
  // Alphas multiply down the tree: a group of 0.5 under a parent of 0.5 gives 0.25. The clamp
  // keeps a group from making an element more opaque than its parent.
  if (group) node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  node.interactable = node.interactable && groupInteractable;
  node.blocksRaycasts = node.blocksRaycasts && groupBlocks;
  bool clips = mask || (scroll && !scroll->viewport);
  // A scroll view with a viewport does not clip itself. The viewport is noted here and clips when
  // the walk reaches it, which relies on the scroll view being visited first.
  if (scroll && scroll->viewport) viewports_.push_back(scroll->viewport->gameObject());
  if (!clips && std::find(viewports_.begin(), viewports_.end(), object) != viewports_.end()) clips = true;
  if (clips) {
    // The element's own graphics are clipped as well, and a nested clip can only shrink the one it
    // inherits.
    node.clip = node.clipped ? UiLayout::Intersect(node.clip, node.rect) : node.rect;
    node.clipped = true;
  }

  nodes_.push_back(node);
  // Runs before the children are placed, so what a hook changes on their transforms takes effect
  // in this same pass.
  for (size_t i = firstHook; i < hooks_.size(); ++i) hooks_[i]->OnUiLayout(node);
  hooks_.resize(firstHook);

  Transform* t = object->transform();
  // Children get the local node, not the one in nodes_, whose storage may move as the recursion
  // appends to it.
  for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), &node, canvas);
}

const UiNode* UiTree::Find(const GameObject* object) const {
  for (const UiNode& n : nodes_)
    if (n.object == object) return &n;
  return nullptr;
}

const UiNode* UiTree::Raycast(glm::vec2 point) const {
  for (size_t i = nodes_.size(); i-- > 0;) {
    const UiNode& n = nodes_[i];
    // Alpha is not asked, so a fully transparent target still takes the pointer. The search does
    // not stop at TopLayerStart either: a modal layer shields what is below only where its own
    // targets cover it.
    if (!n.raycastTarget || !n.blocksRaycasts) continue;
    if (!n.rect.Contains(point)) continue;
    if (n.clipped && !n.clip.Contains(point)) continue;
    return &n;
  }
  return nullptr;
}

void UiTree::Populate(UiMesh& mesh, UiResources& resources) const {
  for (const UiNode& n : nodes_) {
    if (n.graphicCount == 0 || n.alpha <= 0.0f) continue;
    if (n.clipped) {
      if (!UiLayout::Overlaps(n.clip, n.rect)) continue;
      mesh.SetClip(n.clip);
    } else {
      // The clip stays set in the mesh from one node to the next, so an unclipped node has to
      // clear it.
      mesh.ClearClip();
    }
    for (std::uint32_t i = 0; i < n.graphicCount; ++i) graphics_[n.firstGraphic + i]->Populate(mesh, n, resources);
  }
  // Leaves no clip behind for what is added next, such as the focus.
  mesh.ClearClip();
}

}  // namespace fw::ui
