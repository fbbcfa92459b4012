#pragma once
// ICameraPicture: a component that shows the picture a render-to-picture camera draws
// (the UI's RawImage does). A camera names it in the scene (`targetRawImage`) and hands
// it the picture each frame before the UI is built, so it shows in the frame it is
// drawn.
#include "engine/render/RenderHandles.h"

namespace fw {

class ICameraPicture {
 public:
  virtual ~ICameraPicture() = default;
  // The picture to show from now on; none when the camera stops drawing it.
  virtual void ShowCameraPicture(RenderTargetHandle picture) = 0;
};

}  // namespace fw
