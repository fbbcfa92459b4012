#pragma once
// IUiOverlay: the UI as the render service sees it: the geometry drawn over the
// cameras each frame, and the device and drawable size it is made for. The UI service
// implements it and hands itself to RenderService::SetOverlay, so render includes
// nothing of the UI and the UI none of the devices.
#include <glm/vec2.hpp>

namespace fw {

class RenderDevice;
class UiMesh;

class IUiOverlay {
 public:
  virtual ~IUiOverlay() = default;
  // The geometry to draw over the cameras in this frame: built in the render phase
  // before the render service draws (the UI service's order is lower).
  virtual const UiMesh& OverlayMesh() const = 0;
  // Places the UI and builds its geometry now, outside the frame loop.
  virtual void BuildOverlayNow() = 0;
  // The drawable size in pixels, set by the program at start and on every resize.
  virtual void SetOverlayScreenSize(int width, int height) = 0;
  virtual glm::ivec2 OverlayScreenSize() const = 0;
  // The device the UI's textures and font atlases are made on; null for none (the
  // headless device draws nothing, so the UI loads no pictures).
  virtual void SetOverlayDevice(RenderDevice* device) = 0;
};

}  // namespace fw
