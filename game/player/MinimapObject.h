#pragma once
// MinimapObject: puts its object on the mission's minimap while it is enabled. Enabling
// registers it with MinimapSystem::Instance() (which makes or shows its icon);
// disabling unregisters it (the icon is hidden, not destroyed). Without a minimap
// system in the loaded scenes the object simply has no icon (and its disable does
// nothing); a failed unregister (no system left while a scene unloads) is logged and
// otherwise ignored.
//
//   {"type": "MinimapObject", "fields": {"m_config": {"icon": "textures/minimap/Barrel",
//                                                     "color": [1, 0.5, 0.1, 1]}}}
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"

class MinimapObject : public fw::Behaviour {
 public:
  // How the object's icon looks, filled in the scene.
  struct Config {
    // Picture asset path of the icon; "" keeps the icon template's picture.
    std::string icon;
    // Tint of the icon's image (0..1 RGBA).
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

    template <class A> void Visit(A& a) {
      a("icon", icon);
      a("color", color);
    }
  };

  Config m_config;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;

 private:
  bool registered_ = false;  // a minimap system took it at the last enable
};
