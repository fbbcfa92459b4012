#pragma once
// KitMouseLook: turns the camera from the kit input's look axes, for scenes without
// the game's own look (the kit test range). On the camera: yaw about the world up,
// pitch clamped to [minimumY, maximumY]; each frame the view is yaw + recoilX and
// pitch + recoilY, as the weapons kick it (MouseLookState). Turns nothing while the
// time scale is 0 or dead-zone aiming is on.
#include "engine/core/Component.h"
#include "kit/MouseLookState.h"

namespace fw {

struct KitInput;

class KitMouseLook : public Behaviour, public MouseLookState {
 public:
  float minimumY = -85.0f, maximumY = 85.0f;
  bool invertVerticalLook = false;
  float rotationX = 0.0f, rotationY = 0.0f;  // yaw and pitch, degrees

  void Start() override;
  void Update() override;
  void Visit(Archive& a) override;

 private:
  KitInput* input_ = nullptr;
};

}  // namespace fw
