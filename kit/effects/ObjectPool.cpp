/*
 * Keeps one bin of copies per prefab and lends them out through Spawn. A slot's `out` flag and
 * stamp record whether and when its copy was lent. Spawn prefers a free copy, then makes one below
 * the cap, then takes the oldest back. Return parks a copy and frees its slot, and PoolItem calls
 * it when a copy's time is up.
 */
#include "kit/effects/ObjectPool.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "kit/effects/PoolItem.h"

namespace fw {

FW_COMPONENT(ObjectPool);

Ref<ObjectPool> ObjectPool::Instance;

void ObjectPool::Awake() {
  if (Instance && Instance.Get() != this) {
    Log::Warning("ObjectPool: a second pool in the scene destroys itself");
    Destroy(this);
    return;
  }
  Instance = this;
  bins_.reserve(32);
}

void ObjectPool::OnDestroy() {
  // The check keeps a duplicate that destroys itself from clearing the live pool's reference.
  if (Instance.Get() == this) Instance = nullptr;
}

void ObjectPool::Visit(Archive& a) {
  a("warmCount", warmCount);
  a("maxPerPrefab", maxPerPrefab);
}

const ObjectPool::Bin* ObjectPool::FindBin(const GameObject* prefab) const {
  for (const Bin& b : bins_)
    if (b.prefab == prefab) return &b;
  return nullptr;
}

ObjectPool::Bin& ObjectPool::BinFor(const GameObject* prefab) {
  for (Bin& b : bins_)
    if (b.prefab == prefab) return b;
  Bin& bin = bins_.emplace_back();
  bin.prefab = prefab;
  // Room for the full cap is reserved up front, so later copies up to that number do not move the
  // slots.
  bin.slots.reserve(static_cast<size_t>(std::max(1, maxPerPrefab)));
  // At least one copy is made whatever the settings: a warmCount of 0 gives 1, and 60 with a cap
  // of 48 gives 48.
  for (int i = 0; i < std::max(1, std::min(warmCount, maxPerPrefab)); ++i) Make(bin);
  return bin;
}

void ObjectPool::Make(Bin& bin) {
  GameObject* copy = GameObject::Instantiate(bin.prefab, transform());
  copy->SetActive(true);
  auto* item = copy->GetComponent<PoolItem>();
  if (!item) {
    item = copy->AddComponent<PoolItem>();
    // Zero replaces the default of one second, so a prefab that set no lifetime is not sent back
    // by a timer.
    item->lifetime = 0.0f;
  }
  item->Park();
  bin.slots.push_back(Slot{Ref<GameObject>(copy), false, 0});
}

ObjectPool::Slot* ObjectPool::FindSlot(const GameObject* item) {
  for (Bin& b : bins_)
    for (Slot& s : b.slots)
      if (s.object.Get() == item) return &s;
  return nullptr;
}

GameObject* ObjectPool::Spawn(const GameObject* prefab, const glm::vec3& position, const glm::quat& rotation,
                              Transform* parent) {
  if (!prefab) return nullptr;
  Bin& bin = BinFor(prefab);
  // Copies destroyed behind the pool's back (with an object they were parented to)
  // leave their slots; drop those first.
  std::erase_if(bin.slots, [](const Slot& s) { return !s.object || s.object->IsPendingDestroy(); });
  // With this, the bin holds at least one slot, which the search for the oldest copy below relies
  // on.
  if (bin.slots.empty()) Make(bin);
  Slot* slot = nullptr;
  for (Slot& s : bin.slots)
    if (!s.out) {
      slot = &s;
      break;
    }
  if (!slot && static_cast<int>(bin.slots.size()) < std::max(1, maxPerPrefab)) {
    Make(bin);
    slot = &bin.slots.back();
  }
  if (!slot) {
    // Stamps rise with every spawn, so the smallest marks the oldest loan: of stamps 5, 6 and 7,
    // the copy with 5 is reused and gets 8.
    slot = &*std::min_element(bin.slots.begin(), bin.slots.end(),
                              [](const Slot& x, const Slot& y) { return x.stamp < y.stamp; });
    slot->object->GetComponent<PoolItem>()->Park();
  }
  GameObject* g = slot->object.Get();
  Transform* want = parent ? parent : transform();
  // Re-parenting comes before the pose, so the world position and rotation set next are the ones
  // that remain.
  if (g->transform()->parent() != want) g->transform()->SetParent(want, true);
  g->transform()->set_position(position);
  g->transform()->set_rotation(rotation);
  slot->out = true;
  slot->stamp = ++stamp_;
  if (!g->activeSelf()) g->SetActive(true);  // someone deactivated it meanwhile
  // Restart comes last so that particles and sounds begin at the new pose.
  g->GetComponent<PoolItem>()->Restart();
  return g;
}

int ObjectPool::ReturnAttachments(Transform* root) {
  int n = 0;
  // Returning re-parents the child under the pool: walk from the back.
  for (int i = root->childCount() - 1; i >= 0; --i) {
    Transform* child = root->GetChild(i);
    auto* item = child->gameObject()->GetComponent<PoolItem>();
    // A child that is not attachable, or that the pool does not own, is searched in turn. The
    // children of a returned copy are not.
    if (item && item->attachable && Return(child->gameObject()))
      ++n;
    else
      n += ReturnAttachments(child);
  }
  return n;
}

// Returning a copy that is already in the pool parks it again and still gives true.
bool ObjectPool::Return(GameObject* item) {
  Slot* slot = item ? FindSlot(item) : nullptr;
  if (!slot) return false;
  slot->out = false;
  if (auto* p = item->GetComponent<PoolItem>()) p->Park();
  if (item->transform()->parent() != transform()) item->transform()->SetParent(transform(), true);
  return true;
}

int ObjectPool::CountMade(const GameObject* prefab) const {
  const Bin* b = FindBin(prefab);
  return b ? static_cast<int>(b->slots.size()) : 0;
}

int ObjectPool::CountOut(const GameObject* prefab) const {
  const Bin* b = FindBin(prefab);
  if (!b) return 0;
  return static_cast<int>(std::count_if(b->slots.begin(), b->slots.end(), [](const Slot& s) { return s.out; }));
}

bool ObjectPool::Owns(const GameObject* item) const {
  for (const Bin& b : bins_)
    for (const Slot& s : b.slots)
      if (s.object.Get() == item) return true;
  return false;
}

}  // namespace fw
