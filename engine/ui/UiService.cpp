/*
 * Carries the UI through each engine frame: BeginFrame gives the input to the pointers, the back
 * key and the focus in turn, Render places the elements and fills the mesh, and EndFrame closes
 * the span in which the test helpers refuse to run. These steps share one cached UiTree, which
 * Tree() rebuilds only after InvalidateTree, so code that changes what is shown must invalidate it
 * before the next read. The static functions reach the service through Get, which makes it when
 * needed, or Find, which does not.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <set>
#include <string>

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/RenderService.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiLayout.h"

namespace fw::ui {

UiService::UiService() : events_(*this), focus_(*this) {
  // The input service must run first in the input phase; make it before this one is
  // listed. The render service draws this UI: made first too, it outlives this one.
  Engine::Current().Service<InputService>();
  render_ = &RenderService::Get();
  render_->SetOverlay(this);
}

UiService::~UiService() {
  // Another overlay may have been set since; only this service's own registration is withdrawn.
  if (render_->Overlay() == this) render_->SetOverlay(nullptr);
}

UiService& UiService::Get() { return Engine::Current().Service<UiService>(); }

UiService* UiService::Find() { return Engine::HasCurrent() ? Engine::Current().FindService<UiService>() : nullptr; }

void UiService::SetScreenSize(int width, int height) { Get().SetOverlayScreenSize(width, height); }

void UiService::SetOverlayScreenSize(int width, int height) {
  screen_ = glm::ivec2(std::max(width, 1), std::max(height, 1));
  InvalidateTree();
}

void UiService::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  UiService& ui = Get();
  ui.insets_ = glm::max(glm::vec4(left, top, right, bottom), glm::vec4(0.0f));
  ui.InvalidateTree();
}

ScreenRect UiService::SafeArea() {
  const UiService* ui = Find();
  const glm::vec2 screen = ui ? glm::vec2(ui->screen_) : glm::vec2(1280.0f, 720.0f);
  const glm::vec4 in = ui ? ui->insets_ : glm::vec4(0.0f);
  // The corner is limited first, so at least one pixel is left for the size. On 1280 × 720 a left
  // inset of 100 and a right one of 50 give x = 100 and w = 1130; a left inset of 2000 gives x =
  // 1279 and w = 1.
  const float x = std::min(in.x, screen.x - 1.0f), y = std::min(in.y, screen.y - 1.0f);
  const float w = std::max(1.0f, screen.x - x - in.z), h = std::max(1.0f, screen.y - y - in.w);
  return ScreenRect{x, y, w, h};
}

glm::ivec2 UiService::ScreenSize() {
  if (const UiService* ui = Find()) return ui->screen_;
  // No UI yet: the size the render service was told, which the UI will get when made.
  if (const RenderService* render = RenderService::Find()) return render->ScreenSize();
  return glm::ivec2(1280, 720);
}

const UiMesh& UiService::Mesh() { return Get().mesh_; }

void UiService::SetMeshListener(std::function<void(const UiMesh&)> listener) {
  Get().meshListener_ = std::move(listener);
}

void UiService::BuildMeshNow() { Get().Build(); }

GameObject* UiService::Raycast(glm::vec2 screen) {
  UiService& ui = Get();
  // During a frame the cached tree is used as it stands, so a handler that changes the UI and then
  // raycasts has to call InvalidateTree first.
  if (!ui.inFrame_) ui.InvalidateTree();  // scene code may have changed the UI since
  const UiNode* n = ui.Tree().Raycast(screen);
  return n ? n->object : nullptr;
}

GameObject* UiService::PointerPressTarget(std::int64_t pointerId) { return Get().events_.PressTarget(pointerId); }

bool UiService::TakesMouseButton(int button) {
  const UiService* ui = Find();
  return ui && button == kMouseLeft && ui->events_.PressedOnUi(PointerEventData::kMouse);
}

void UiService::SetDragThreshold(float pixels) { Get().events_.dragThreshold = std::max(pixels, 0.0f); }

float UiService::DragThreshold() { return Get().events_.dragThreshold; }

// Canvases and the tree ---------------------------------------------------------------

void UiService::AddCanvas(Canvas* canvas) {
  // Adding a canvas twice keeps its first position, which decides the drawing order among equal
  // sortOrders.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
  InvalidateTree();
}

void UiService::RemoveCanvas(Canvas* canvas) {
  std::erase(canvases_, canvas);
  InvalidateTree();
}

const std::vector<Canvas*>& UiService::RootCanvases() {
  roots_.clear();
  for (Canvas* c : canvases_) {
    // Nested when a live canvas sits on one of its parents (the live ones are listed).
    bool nested = false;
    for (const Canvas* outer : canvases_) {
      // The object check leaves out c itself and a second canvas on the same object, so neither
      // makes c nested.
      if (outer->gameObject() != c->gameObject() && outer->enabled() &&
          c->transform()->IsChildOf(outer->transform())) {
        nested = true;
        break;
      }
    }
    if (!nested) roots_.push_back(c);
  }
  // Stable insertion sort by sortOrder: a handful of canvases, and no buffer to
  // allocate as std::stable_sort's.
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    // upper_bound finds the first larger sortOrder, so equal ones keep their order, and rotate
    // moves the canvas there. With 0, 5, 5, 2 the last goes to index 1, giving 0, 2, 5, 5.
    const auto at = std::upper_bound(roots_.begin(), it, *it,
                                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::rotate(at, it, it + 1);
  }
  return roots_;
}

const UiTree& UiService::Tree() {
  if (!treeValid_) {
    // The tree counts as valid only after the pass. An OnUiLayout handler must therefore not call
    // Tree(), which would start a second build inside this one, and an InvalidateTree made there
    // is overwritten below.
    tree_.Build(RootCanvases(), glm::vec2(screen_), SafeArea());
    treeValid_ = true;
  }
  return tree_;
}

void UiService::Build() {
  // Scene code has run since the input phase, so the tree is always placed afresh. The focus is
  // added after the tree's graphics to lie over them, and the listener comes last to receive the
  // finished mesh.
  InvalidateTree();
  const UiTree& tree = Tree();
  mesh_.Clear();
  mesh_.SetScreen(glm::vec2(screen_));
  tree.Populate(mesh_, resources_);
  focus_.Populate(mesh_, tree);
  if (meshListener_) meshListener_(mesh_);
}

// Frame phases ------------------------------------------------------------------------

void UiService::SceneSettled() {
  std::set<std::string> named;
  auto add = [&named](const GameObject* g) {
    for (const Image* image : g->GetComponents<Image>())
      if (!image->sprite.empty()) named.insert(image->sprite);
    for (const RawImage* raw : g->GetComponents<RawImage>())
      if (!raw->texture.empty()) named.insert(raw->texture);
  };
  SceneManager::ForEachObject(add);
  // Prefabs' pictures stay too: what spawns during play does not load them again.
  if (const PrefabStore* prefabs = Engine::Current().FindService<PrefabStore>())
    for (const auto& g : prefabs->Templates().objects())
      if (g) add(g.get());
  // The cache compares paths as plain strings, so "a" and "a.png" are separate entries, and naming
  // one does not keep the other.
  resources_.ReleaseTexturesExcept(named);
}

void UiService::BeginFrame() {
  const std::uint64_t frame = Engine::Current().time().frameCount;
  if (frame == lastFrame_) return;  // a phase ran twice in one frame
  lastFrame_ = frame;
  inFrame_ = true;
  // The scene may have changed since the last frame, and the pointers must be tested against the
  // UI as it is now.
  InvalidateTree();
  const InputService& input = Engine::Current().Service<InputService>();
  events_.Process(input);
  const bool escape = input.GetKeyDown("escape");
  const bool back = input.GetKeyDown("ac back") || input.GetGamepadButtonDown("b");
  // One call covers both keys. If Escape and pad B go down in the same frame, `back` wins and
  // escapeOnly is false, so a target that refuses Escape still acts.
  if (escape || back) GoBack(!back);
  focus_.Process(input);
}

void UiService::GoBack(bool escapeOnly) {
  InvalidateTree();  // the pointers' handlers may have changed the UI
  const UiTree& tree = Tree();
  const std::vector<UiNode>& nodes = tree.Nodes();
  // Goes from the topmost node down to the top layer's first one: with 5 nodes and a start of 3 it
  // looks at 4, then 3. The test comes before the decrement, so a start of 0 works with the
  // unsigned index.
  for (std::size_t i = nodes.size(); i-- > tree.TopLayerStart();) {
    auto* target = nodes[i].object->GetComponent<BackKeyTarget>();
    if (!target || !target->enabled()) continue;
    // A target that refuses Escape still ends the search, so the key does not reach a target
    // beneath it.
    if (escapeOnly && !target->escapeKey) return;
    target->GoBack();
    // The handler may have changed or destroyed elements. The nodes are not touched after it, and
    // the focus, processed next, gets a new tree.
    InvalidateTree();
    return;
  }
}

void UiService::Render() {
  // Only the tree is dropped afterwards; the mesh keeps its geometry for the render service to
  // draw.
  Build();
  tree_.Clear();  // its pointers may dangle once destroys run
  treeValid_ = false;
}

void UiService::EndFrame() { inFrame_ = false; }

// Helpers -----------------------------------------------------------------------------

bool UiService::HelperTarget(GameObject* element, const char* what, glm::vec2& centre) {
  // The callers go on to run Engine::Step, which must not start inside a running frame.
  if (inFrame_) {
    Log::Warning(std::string("UiService::") + what + " called during a frame; ignored");
    return false;
  }
  if (!element) {
    Log::Warning(std::string("UiService::") + what + ": no element");
    return false;
  }
  const UiPlacement placed = UiLayout::Resolve(element, glm::vec2(screen_), SafeArea());
  if (!placed.shown || placed.rect.width <= 0 || placed.rect.height <= 0) {
    Log::Warning(std::string("UiService::") + what + ": " + element->Path() + " is not shown");
    return false;
  }
  centre = glm::vec2(placed.rect.x + placed.rect.width * 0.5f, placed.rect.y + placed.rect.height * 0.5f);
  return true;
}

// A hit on a descendant counts, so a label lying over its button still counts as the button.
bool UiService::Hits(glm::vec2 point, const GameObject* element) {
  GameObject* hit = Raycast(point);
  return hit && (hit == element || hit->transform()->IsChildOf(element->transform()));
}

bool UiService::Press(GameObject* element, float frameSeconds) {
  UiService& ui = Get();
  glm::vec2 at;
  if (!ui.HelperTarget(element, "Press", at)) return false;
  // Tested before the event is sent, because the press may change the UI. The event goes out even
  // when something else covers the element; the result then is false.
  const bool hit = ui.Hits(at, element);
  Input::Feed(Input::MakeMouseButton(kMouseLeft, true, at));
  Engine::Current().Step(frameSeconds);
  return hit;
}

bool UiService::Release(GameObject* element, float frameSeconds) {
  UiService& ui = Get();
  glm::vec2 at = Input::mousePosition();
  if (element && !ui.HelperTarget(element, "Release", at)) return false;
  // HelperTarget has made this check only when an element was given; this one covers the call with
  // null.
  if (ui.inFrame_) {
    Log::Warning("UiService::Release called during a frame; ignored");
    return false;
  }
  // Read before the step, which will have processed the release.
  const bool wasDown = Input::GetMouseButton(kMouseLeft);
  Input::Feed(Input::MakeMouseButton(kMouseLeft, false, at));
  Engine::Current().Step(frameSeconds);
  return wasDown;
}

bool UiService::Click(GameObject* element, float frameSeconds) {
  UiService& ui = Get();
  glm::vec2 at;
  if (!ui.HelperTarget(element, "Click", at)) return false;
  const bool hit = Press(element, frameSeconds);
  // `at` was taken before the press, so the release goes to the same point even if the press moved
  // or destroyed the element.
  Input::Feed(Input::MakeMouseButton(kMouseLeft, false, at));
  Engine::Current().Step(frameSeconds);
  return hit;
}

bool UiService::Drag(GameObject* element, glm::vec2 delta, int steps, float frameSeconds) {
  UiService& ui = Get();
  glm::vec2 start;
  if (!ui.HelperTarget(element, "Drag", start)) return false;
  const bool hit = Press(element, frameSeconds);
  steps = std::max(steps, 1);
  glm::vec2 at = start;
  for (int i = 1; i <= steps; ++i) {
    // Each position is worked out from the start, so rounding does not add up and the last one is
    // start + delta. A delta of (100, 0) in 4 steps visits offsets 25, 50, 75 and 100, moving 25
    // each time.
    const glm::vec2 next = start + delta * (static_cast<float>(i) / static_cast<float>(steps));
    Input::Feed(Input::MakeMouseMotion(next, next - at));
    at = next;
    Engine::Current().Step(frameSeconds);
  }
  Input::Feed(Input::MakeMouseButton(kMouseLeft, false, at));
  Engine::Current().Step(frameSeconds);
  return hit;
}

}  // namespace fw::ui
