#pragma once
// CrossPromoModel: where and how the cross-promotion icon button appears on one screen
// (scene data of CrossPromoClientController). Positions and sizes are layout units of
// the icon panel's RectTransform (anchoredPosition, sizeDelta; y grows downwards).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/sdk/ScreeName.h"
#include "game/sdk/StatusOfCrossButtonShow.h"

class CrossPromoModel {
 public:
  ScreeName _screenName = ScreeName::MainMenu;
  StatusOfCrossButtonShow hideButtonShowstatus = StatusOfCrossButtonShow::NO;
  glm::vec3 iconPosition{0.0f, 0.0f, 0.0f};  // x and y used
  glm::vec2 iconSize{160.0f, 160.0f};

  template <class A>
  void Visit(A& a) {
    a("_screenName", _screenName);
    a("hideButtonShowstatus", hideButtonShowstatus);
    a("iconPosition", iconPosition);
    a("iconSize", iconSize);
  }
};
