#pragma once
// UiTree: one pass over the shown UI. It places every element of the given canvases
// top-down (RectTransform rules), in drawing order: canvases in the order given,
// inside each the hierarchy depth first, parents before children, earlier siblings
// before later ones. Inactive objects, disabled canvases and elements with a zero
// scale are skipped with everything below them.
//
// The node list serves hit-testing (Raycast: the last node in drawing order under
// the point is the topmost) and drawing (Populate). Nodes hold plain pointers: a list
// is valid until scene code runs again (rebuild it then).
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiNode.h"

namespace fw {
class GameObject;
class UiMesh;
}  // namespace fw

namespace fw::ui {

class Canvas;
class Graphic;
class UiBehaviour;
class UiResources;

class UiTree {
 public:
  // Places the canvases' elements on a screen of `screen` pixels, calling each UI
  // component's OnUiLayout. Canvases should be root canvases, in drawing order.
  // `safe` is the screen's safe area (SafeArea elements, Expand canvases).
  void Build(const std::vector<Canvas*>& canvases, glm::vec2 screen, const ScreenRect& safe);
  void Clear();

  const std::vector<UiNode>& Nodes() const { return nodes_; }
  const std::vector<Graphic*>& Graphics() const { return graphics_; }
  // The node of `object`, or null when it is not shown.
  const UiNode* Find(const GameObject* object) const;
  // Index in Nodes() of the topmost modal layer's element (what the back key and the
  // focus may reach starts there); 0 when no modal layer is shown.
  std::size_t TopLayerStart() const { return topLayerStart_; }

  // The topmost element at `point` that takes pointer input (a raycast target, not
  // below a canvas group that lets pointers through, inside its clip); null for none.
  const UiNode* Raycast(glm::vec2 point) const;

  // Adds every shown graphic to `mesh`, in drawing order, with the clip rectangles of
  // masks and scroll views. Graphics entirely outside their clip are left out.
  void Populate(UiMesh& mesh, UiResources& resources) const;

 private:
  // A modal layer met in the walk, placed after everything else.
  struct Lifted {
    GameObject* object = nullptr;
    UiNode parent;
    bool hasParent = false;
    Canvas* canvas = nullptr;
    std::uint64_t order = 0;
  };
  // `lifted`: the object is a modal layer being placed in its own turn.
  void Visit(GameObject* object, const UiNode* parent, Canvas* canvas, bool lifted = false);

  std::vector<UiNode> nodes_;
  std::vector<Graphic*> graphics_;
  std::vector<const GameObject*> viewports_;  // scroll views' viewports met so far
  std::vector<UiBehaviour*> hooks_;           // OnUiLayout calls of the elements being visited
  std::vector<Lifted> lifted_;                // modal layers waiting for their turn
  std::uint64_t liftOrder_ = 0;               // order of the layer being placed
  std::size_t topLayerStart_ = 0;
  glm::vec2 screen_{0.0f};
  ScreenRect safe_;
};

}  // namespace fw::ui
