#pragma once
// MinimapCamera: keeps the minimap's top-down camera over the map's focus. After
// everything has moved (LateUpdate, camera order) it stands `height` metres above
// `map`'s m_mapFocus, looking straight down with the focus's heading as the picture's
// up, so the picture turns with the player as the icons do. An orthographic camera of
// size R on this object shows R metres ahead of the focus at the top edge; the map
// lines its icons up with it when m_Scale is m_maxIconDistance / R.
//
// Scene fields: map (the MinimapSystem; the one above it when unset), height (metres).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MinimapSystem;

class MinimapCamera : public fw::Behaviour {
 public:
  fw::Ref<MinimapSystem> map;
  float height = 40.0f;

  void Start() override;
  void LateUpdate() override;
  void Visit(fw::Archive& a) override;
};
