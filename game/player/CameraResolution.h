#pragma once
// CameraResolution: fits an orthographic camera to the raw image that shows its
// picture. When it first runs it reads the screen's width w and height h in pixels and
// the width rw and height rh of `rink`'s rectangle, and sets the camera's
// orthographicSize to (w / h) × rw / rh. It runs once: a later change of the screen
// size or of the rectangle does not update the camera.
//
// Scene fields: rink (a RawImage), camera (an orthographic Camera).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"

class CameraResolution : public fw::Behaviour {
 public:
  fw::Ref<fw::ui::RawImage> rink;
  fw::Ref<fw::Camera> camera;

  void Start() override;
  void Visit(fw::Archive& a) override;
};
