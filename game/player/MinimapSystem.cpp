/*
 * Keeps one map icon per registered object and moves the pooled icons every frame. Registration
 * looks for an icon in m_objs_iconsDict, then in spareIcons_, and only then copies the template;
 * whatever it finds goes into m_iconsPool, the one list Update walks. Unregistering takes the icon
 * out of the pool but leaves its dictionary entry, while ForgetMMObject erases the entry and turns
 * the icon into a spare. Both hide the icon first.
 */
#include "game/player/MinimapSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/player/MinimapIcon.h"
#include "game/player/MinimapObject.h"
#include "packages/minimap_marker/MarkerMinimap.h"

// After movement and weapons, so that icons follow this frame's poses.
FW_COMPONENT(MinimapSystem, fw::ExecutionOrder::kCamera);

fw::Ref<MinimapSystem> MinimapSystem::m_instance;

// While no instance exists, every call searches the loaded scenes again.
MinimapSystem* MinimapSystem::Instance() {
  if (MinimapSystem* cached = m_instance.Get()) return cached;
  m_instance = fw::GameObject::FindObjectOfType<MinimapSystem>();
  return m_instance.Get();
}

void MinimapSystem::Awake() {
  if (!m_instance) m_instance = this;
}

void MinimapSystem::Start() {
  if (!m_mapFocus) m_mapFocus = fw::GameObject::FindWithTag("Player");
  if (auto* markers = GetComponentInChildren<fw::MarkerMinimap>(true))
    if (!markers->center) markers->center = m_mapFocus;
}

void MinimapSystem::OnDestroy() {
  if (m_instance == this) m_instance.Reset();
}

// Both loop bounds matter if switching an icon changes the pool: icons added during the pass wait
// for the next frame, and a shrunken pool is not read past its end.
void MinimapSystem::Update() {
  const size_t count = m_iconsPool.size();
  for (size_t i = 0; i < count && i < m_iconsPool.size(); ++i) {
    MinimapIcon* icon = m_iconsPool[i].Get();
    if (!icon || !icon->rectTransform) continue;
    icon->gameObject()->SetActive(CheckVisibility(icon));
    // Hidden icons are moved too; otherwise one would keep its far position and never pass the
    // distance test again.
    Place(icon);
  }
}

MinimapIcon* MinimapSystem::ConstructIcon(MinimapObject* mmobj) {
  fw::GameObject* prefab = m_iconPrefab.Get();
  if (!prefab) {
    fw::Log::Warning("Icon prefab is null, aborting icon construction.");
    return nullptr;
  }
  // The copy is made inactive, so its enable step runs only once its target is set.
  const bool wasActive = prefab->activeSelf();
  prefab->SetActive(false);
  fw::ui::RectTransform* root = m_iconsRoot.Get();
  fw::GameObject* copy = fw::GameObject::Instantiate(prefab, root ? root->transform() : nullptr);
  // The template gets its former state back, so one that was active in the scene stays active.
  prefab->SetActive(wasActive);
  MinimapIcon* icon = copy->GetComponent<MinimapIcon>();
  if (!icon) {
    fw::Log::Warning("MinimapSystem: the icon prefab '" + prefab->name() + "' has no MinimapIcon");
    fw::Object::Destroy(copy);
    return nullptr;
  }
  icon->target = mmobj;
  copy->SetActive(true);
  return icon;
}

// The comparison is strict: with the default 100, an icon at (60, -80) has length 100 and is
// hidden, while (60, -79), about 99.2, is shown.
bool MinimapSystem::CheckVisibility(MinimapIcon* icon) {
  return icon && icon->rectTransform && glm::length(icon->rectTransform->anchoredPosition) < m_maxIconDistance;
}

// Height is dropped. With an unrotated, unscaled focus at (10, 0, 5), a position (13, 2, 9) is
// locally (3, 2, 4) and gives (3, 4, 0); at m_Scale 2, Place then anchors the icon at (6, -8).
glm::vec3 MinimapSystem::ConvertPosition(glm::vec3 position) {
  fw::GameObject* focus = m_mapFocus.Get();
  const glm::vec3 local = focus ? focus->transform()->InverseTransformPoint(position) : position;
  return {local.x, local.z, 0.0f};
}

void MinimapSystem::Place(MinimapIcon* icon) {
  MinimapObject* target = icon->target.Get();
  if (!target || !icon->rectTransform) return;
  const glm::vec3 p = ConvertPosition(target->transform()->position()) * m_Scale;
  icon->rectTransform->anchoredPosition = {p.x, -p.y};
}

// Does nothing when the icon is not pooled. Callers pass a live icon, since null would match the
// first entry whose icon is gone.
void MinimapSystem::RemoveFromPool(const MinimapIcon* icon) {
  auto it = std::find_if(m_iconsPool.begin(), m_iconsPool.end(),
                         [icon](const fw::Ref<MinimapIcon>& r) { return r.Get() == icon; });
  if (it != m_iconsPool.end()) m_iconsPool.erase(it);
}

void MinimapSystem::RegisterMMObject(MinimapObject* obj) {
  if (!obj) return;
  auto known = m_objs_iconsDict.find(obj);
  if (known != m_objs_iconsDict.end() && known->second) {
    // Enabled again: its own icon comes back (once) instead of a second one.
    MinimapIcon* icon = known->second.Get();
    // Removing first keeps a single pool entry even if the object registers twice without
    // unregistering.
    RemoveFromPool(icon);
    m_iconsPool.emplace_back(icon);
    Place(icon);
    icon->gameObject()->SetActive(CheckVisibility(icon));
    return;
  }
  MinimapIcon* icon = nullptr;
  // Spares destroyed in the meantime are dropped until a live one turns up.
  while (!icon && !spareIcons_.empty()) {
    icon = spareIcons_.back().Get();
    spareIcons_.pop_back();
  }
  if (icon) {
    // A destroyed object's icon: retargeted while hidden, so its enable step dresses
    // it for the new object.
    icon->gameObject()->SetActive(false);
    icon->target = obj;
    Place(icon);
    icon->gameObject()->SetActive(true);
  } else {
    icon = ConstructIcon(obj);
    if (!icon) return;
  }
  m_iconsPool.emplace_back(icon);
  // Also overwrites an entry whose icon has been destroyed. When construction fails, neither the
  // pool nor the dictionary changes.
  m_objs_iconsDict[obj] = icon;
}

void MinimapSystem::UnRegisterMMObject(MinimapObject* obj) {
  auto known = m_objs_iconsDict.find(obj);
  if (known == m_objs_iconsDict.end() || !known->second) {
    fw::Log::Error("Trying to unregister icon that is not registered, how did this happen?");
    return;
  }
  MinimapIcon* icon = known->second.Get();
  icon->gameObject()->SetActive(false);
  // Left in the pool, the icon would be shown again by the next Update.
  RemoveFromPool(icon);
}

void MinimapSystem::ForgetMMObject(MinimapObject* obj) {
  auto known = m_objs_iconsDict.find(obj);
  if (known == m_objs_iconsDict.end()) return;
  if (MinimapIcon* icon = known->second.Get()) {
    icon->gameObject()->SetActive(false);
    RemoveFromPool(icon);
    icon->target.Reset();
    spareIcons_.emplace_back(icon);
  }
  // The key is a raw pointer, so it must not outlive the object: a new object at the same address
  // would be given the old entry.
  m_objs_iconsDict.erase(known);
}

void MinimapSystem::Visit(fw::Archive& a) {
  a("m_mapFocus", m_mapFocus);
  a("m_iconsRoot", m_iconsRoot);
  a("m_iconPrefab", m_iconPrefab);
  a("m_maxIconDistance", m_maxIconDistance);
  a("m_Scale", m_Scale);
}
