#pragma once
// UiService: the UI of the running engine: the screen size, the canvases, the
// pointer handling (EventSystem) and the UI geometry (UiMesh) drawn over each frame.
//
// Each frame:
//   input phase   (after InputService) pointers are hit-tested against the UI as it
//                 stands and the controls' handlers run (button clicks included);
//                 then the back key (Escape, Android back, pad B) goes to the topmost
//                 BackKeyTarget, then the keys and the pad move and press the focus
//                 (FocusNavigator);
//   render phase  (before the render service) the UI is placed again and its
//                 geometry built into Mesh(), then the mesh listener is called.
//
// The UI is the render service's overlay (IUiOverlay): made with the UI, the render
// service draws Mesh() over the cameras and hands the UI its device and drawable size
// (RenderService::SetDevice, SetScreenSize). Without a real device textures are none
// and the geometry is the same.
//
// The static functions act on the current engine's service (made on first use).
// Headless the screen is 1280 × 720 until SetScreenSize. Main thread only.
//
// Test and bot helpers (Click, Press, Release, Drag) send mouse events at the centre
// of an element through Input::Feed and run engine frames of `frameSeconds` each, so
// they take the same path as a real pointer: what lies on top gets the press. They
// must be called between frames, never from a component.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/EngineService.h"
#include "engine/input/InputService.h"
#include "engine/render/IUiOverlay.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiResources.h"
#include "engine/ui/UiTree.h"

namespace fw {
class GameObject;
class RenderDevice;
class RenderService;
}  // namespace fw

namespace fw::ui {

class Canvas;

class UiService final : public EngineService, public IUiOverlay {
 public:
  static constexpr int kOrder = ServiceOrder::kUi;
  static constexpr float kHelperFrameSeconds = 1.0f / 60.0f;

  UiService();
  ~UiService() override;

  // The current engine's UI service, made on first use.
  static UiService& Get();
  // Null when the current engine has none (or there is no engine).
  static UiService* Find();

  // Screen ---------------------------------------------------------------------
  // Drawable size in pixels; sizes below 1 are taken as 1.
  static void SetScreenSize(int width, int height);
  // 1280 × 720 until set, and when there is no engine.
  static glm::ivec2 ScreenSize();
  // The part of the screen free of display cut-outs and system bars: insets in pixels
  // from each edge (negative ones are taken as 0). Default 0 all round (the desktop);
  // on a phone the program sets what the system reports. SafeArea elements and the
  // Expand canvases follow it.
  static void SetSafeAreaInsets(float left, float top, float right, float bottom);
  // The screen minus the insets, at least one pixel each way.
  static ScreenRect SafeArea();

  // Drawing --------------------------------------------------------------------
  // The UI geometry of the last render phase (or BuildMeshNow).
  static const UiMesh& Mesh();
  // Called with the mesh right after it is built each frame; empty function for none.
  static void SetMeshListener(std::function<void(const UiMesh&)> listener);
  // Places the UI and builds the mesh now (outside the frame loop: tests, tools).
  static void BuildMeshNow();

  // Pointers -------------------------------------------------------------------
  // The topmost element at a screen point that takes pointer input; null for none.
  static GameObject* Raycast(glm::vec2 screen);
  // The element a held pointer (PointerEventData::kMouse or a finger id) pressed;
  // null when none. Touch controls use it to leave fingers on the UI alone.
  static GameObject* PointerPressTarget(std::int64_t pointerId);
  // True while mouse `button` is held and its press went to the UI (it landed on an
  // element that takes pointer input; not while the pointer was locked). Readers of
  // the mouse buttons as game controls leave such a press alone, so a click on a HUD
  // button is not also a shot. The UI's pointer is the left button; false for the
  // others and when the engine has no UI.
  static bool TakesMouseButton(int button);
  static void SetDragThreshold(float pixels);
  static float DragThreshold();

  // Helpers for tests and bots -------------------------------------------------
  // Each returns whether the element (or one of its children) is what the pointer
  // hits at its centre; false, with a warning, when it is not shown or a frame is
  // running (then nothing is sent).
  // Press and release at the centre: two frames.
  static bool Click(GameObject* element, float frameSeconds = kHelperFrameSeconds);
  // Mouse down at the centre: one frame.
  static bool Press(GameObject* element, float frameSeconds = kHelperFrameSeconds);
  // Mouse up at the element's centre (null: where the mouse is): one frame. Returns
  // whether the button was down.
  static bool Release(GameObject* element = nullptr, float frameSeconds = kHelperFrameSeconds);
  // Press at the centre, move by `delta` pixels in `steps` equal moves (one frame
  // each), release there: steps + 2 frames.
  static bool Drag(GameObject* element, glm::vec2 delta, int steps, float frameSeconds = kHelperFrameSeconds);

  // For the UI components ------------------------------------------------------
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Enabled canvases not inside another canvas, by ascending sortOrder (canvases of
  // equal order in the order they were enabled). The list is the service's own,
  // refilled by each call.
  const std::vector<Canvas*>& RootCanvases();
  // The placed UI, rebuilt when invalid.
  const UiTree& Tree();
  void InvalidateTree() { treeValid_ = false; }
  UiResources& Resources() { return resources_; }
  EventSystem& Events() { return events_; }
  FocusNavigator& Focus() { return focus_; }
  bool InFrame() const { return inFrame_; }

  void BeginFrame() override;
  void Render() override;
  void EndFrame() override;
  // After a scene load: the pictures no Image or RawImage of the running scenes names
  // (shown or not) are destroyed on the device, such as the splash screen's, or the
  // menu's while a mission runs.
  void SceneSettled() override;
  int Order() const override { return kOrder; }

  // As the render service's overlay ----------------------------------------------
  const UiMesh& OverlayMesh() const override { return mesh_; }
  void BuildOverlayNow() override { Build(); }
  void SetOverlayScreenSize(int width, int height) override;
  glm::ivec2 OverlayScreenSize() const override { return screen_; }
  // The device textures and font atlases are made on; null for none.
  void SetOverlayDevice(RenderDevice* device) override { resources_.SetDevice(device); }

 private:
  void Build();
  // The back key went down this frame; `escapeOnly`: by Escape alone.
  void GoBack(bool escapeOnly);
  // The centre of a shown element, or false (with a warning naming `what`).
  bool HelperTarget(GameObject* element, const char* what, glm::vec2& centre);
  bool Hits(glm::vec2 point, const GameObject* element);

  glm::ivec2 screen_{1280, 720};
  RenderService* render_ = nullptr;  // made before this service, so torn down after it
  glm::vec4 insets_{0.0f};  // left, top, right, bottom
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> roots_;  // RootCanvases' list, kept with its memory
  UiTree tree_;
  bool treeValid_ = false;
  UiMesh mesh_;
  std::function<void(const UiMesh&)> meshListener_;
  UiResources resources_;
  EventSystem events_;
  FocusNavigator focus_;
  std::uint64_t lastFrame_ = 0;
  bool inFrame_ = false;
};

}  // namespace fw::ui
