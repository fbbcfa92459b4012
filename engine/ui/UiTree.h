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
  void Build(const std::vector<Canvas*>& canvases, glm::vec2 screen);
  void Clear();

  const std::vector<UiNode>& Nodes() const { return nodes_; }
  const std::vector<Graphic*>& Graphics() const { return graphics_; }
  // The node of `object`, or null when it is not shown.
  const UiNode* Find(const GameObject* object) const;

  // The topmost element at `point` that takes pointer input (a raycast target, not
  // below a canvas group that lets pointers through, inside its clip); null for none.
  const UiNode* Raycast(glm::vec2 point) const;

  // Adds every shown graphic to `mesh`, in drawing order, with the clip rectangles of
  // masks and scroll views. Graphics entirely outside their clip are left out.
  void Populate(UiMesh& mesh, UiResources& resources) const;

 private:
  void Visit(GameObject* object, const UiNode* parent, Canvas* canvas, glm::vec2 screen);

  std::vector<UiNode> nodes_;
  std::vector<Graphic*> graphics_;
  std::vector<const GameObject*> viewports_;  // scroll views' viewports met so far
  std::vector<UiBehaviour*> hooks_;           // OnUiLayout calls of the elements being visited
};

}  // namespace fw::ui
