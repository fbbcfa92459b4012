#pragma once
// MinimapSystem: the mission's radar map (one per scene, on a UI element). Every
// enabled MinimapObject has an icon here: a copy of `m_iconPrefab` under `m_iconsRoot`,
// placed each frame where the object stands relative to `m_mapFocus` (the player),
// scaled by `m_Scale`, and hidden when it falls `m_maxIconDistance` or farther from the
// map's centre.
//
// Placement is one frame behind on purpose: each frame an icon is first shown or
// hidden by the position it was left at the frame before, then moved. So an icon
// shows or hides one frame after its object crosses the radius, and a new icon is
// first tested at its template's anchored position.
//
// Map axes: ConvertPosition gives (local x, local z, 0) of the focus, y up (the
// focus's forward is up on the map). Anchored positions are UI units, y down as
// everywhere in the UI, so an icon's anchoredPosition is (x, −y) × m_Scale.
//
// Icons are owned by the system and never destroyed by it. An object that is disabled
// and enabled again gets its own icon back (shown and updated again); an object that
// is destroyed hands its hidden icon on to the next object that registers, so objects
// that come and go (pickups, spawned soldiers) leave no icons behind. A steady frame
// allocates nothing.
//
// The map is usually placed inside the HUD's prefab, which cannot name the scene's
// player: without an m_mapFocus it takes the object tagged "Player" when it first
// runs, and hands its focus to the marker map below it (MarkerMinimap, the NPC dots)
// when that has no centre, so both turn with the same object.
//
// Scene fields: m_mapFocus (object), m_iconsRoot (RectTransform), m_iconPrefab
// (template object or prefab carrying a MinimapIcon and an Image), m_maxIconDistance
// (UI units, default 100), m_Scale (UI units per metre, default 1).
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class MinimapIcon;
class MinimapObject;

class MinimapSystem : public fw::Behaviour {
 public:
  static fw::Ref<MinimapSystem> m_instance;

  std::vector<fw::Ref<MinimapIcon>> m_iconsPool;
  std::unordered_map<const MinimapObject*, fw::Ref<MinimapIcon>> m_objs_iconsDict;
  fw::Ref<fw::GameObject> m_mapFocus;
  fw::Ref<fw::ui::RectTransform> m_iconsRoot;
  fw::Ref<fw::GameObject> m_iconPrefab;
  float m_maxIconDistance = 100.0f;
  float m_Scale = 1.0f;

  // The cached instance; when there is none (or it was destroyed) the first active
  // MinimapSystem of the loaded scenes, cached. Null when there is none.
  static MinimapSystem* Instance();

  // Overridable steps, in this order.
  // Each frame: shows or hides every pooled icon by where it was left, then moves it.
  void Update() override;
  // A new icon for `mmobj` under m_iconsRoot (the template's local placement kept),
  // its target set before it is enabled. Null, with "Icon prefab is null, aborting
  // icon construction." in the log, when m_iconPrefab is missing.
  virtual MinimapIcon* ConstructIcon(MinimapObject* mmobj);
  // True when the icon's anchored position lies less than m_maxIconDistance from (0, 0).
  virtual bool CheckVisibility(MinimapIcon* icon);
  // A world position in m_mapFocus's local space as (local x, local z, 0); without a
  // focus, (x, z, 0) of the world.
  virtual glm::vec3 ConvertPosition(glm::vec3 position);

  // Gives `obj` an icon in the pool: its own again when it has one, else a spare one
  // left by a destroyed object, else a new one (ConstructIcon).
  void RegisterMMObject(MinimapObject* obj);
  // Hides the object's icon and takes it out of the pool (the object keeps it for a
  // later RegisterMMObject). Without a live icon: "Trying to unregister icon that is
  // not registered, how did this happen?" in the error log, nothing else changes.
  void UnRegisterMMObject(MinimapObject* obj);
  // Called as a tracked object is destroyed: its entry goes and its icon, hidden,
  // becomes a spare for the next object that registers.
  void ForgetMMObject(MinimapObject* obj);

  // Icons left by destroyed objects, hidden, waiting for the next registration.
  size_t spareIconCount() const { return spareIcons_.size(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Visit(fw::Archive& a) override;

 private:
  // Moves the icon to its target's current place (no visibility change).
  void Place(MinimapIcon* icon);
  void RemoveFromPool(const MinimapIcon* icon);
  std::vector<fw::Ref<MinimapIcon>> spareIcons_;
};
