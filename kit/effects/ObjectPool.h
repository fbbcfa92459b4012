#pragma once
// ObjectPool: the kit's store of reusable effect objects (impact sparks, dust, blood,
// decals, muzzle flashes, tracers, shells, explosion flashes). Copies of a prefab are
// made once (`warmCount` per prefab the first time it is asked for, more only while
// fewer than `maxPerPrefab` exist) and then handed out again and again, so a steady
// frame of shooting makes no objects and allocates nothing.
//
//   GameObject* spark = ObjectPool::Instance->Spawn(sparkPrefab, hit.point, rotation);
//
// Spawn places the copy at the pose (world space) and restarts its PoolItem (which
// sends it back after its lifetime; see PoolItem for why copies are parked rather than
// deactivated). When every copy of a prefab is out and the cap is
// reached, the copy handed out longest ago is taken back and reused: a burst of fire
// recycles the oldest decals instead of growing without bound. Return deactivates the
// copy and puts it back under the pool's object (decals parented to a moving object
// come back with it; see PickupItem's hand-back).
//
// Scene fields: warmCount (copies made per prefab on first use), maxPerPrefab.
// One pool per scene; Instance is the live one (a second destroys itself).
// Main thread only.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class GameObject;

class ObjectPool : public Behaviour {
 public:
  static Ref<ObjectPool> Instance;

  int warmCount = 8;
  int maxPerPrefab = 48;

  // A copy of `prefab` at the pose, parented to `parent` (null: the pool's own object;
  // a copy that must move to another parent costs a re-parenting). Null without a
  // prefab.
  GameObject* Spawn(const GameObject* prefab, const glm::vec3& position, const glm::quat& rotation,
                    Transform* parent = nullptr);
  // Takes a copy back (parked, under the pool). An object the pool did not make
  // is left alone and false is returned.
  bool Return(GameObject* item);
  // Takes back every attachable copy (PoolItem::attachable) found below `root`, such as
  // decals parented to an item that is about to be destroyed; returns how many.
  int ReturnAttachments(Transform* root);
  // Copies of `prefab` made so far, and how many of them are out now.
  int CountMade(const GameObject* prefab) const;
  int CountOut(const GameObject* prefab) const;
  // True when `item` is one of the pool's copies.
  bool Owns(const GameObject* item) const;

  void Awake() override;
  void OnDestroy() override;
  void Visit(Archive& a) override;

 private:
  struct Slot {
    // Weak: a copy parented to an object that is destroyed goes with it.
    Ref<GameObject> object;
    bool out = false;
    unsigned long long stamp = 0;  // spawn order, for reusing the oldest
  };
  struct Bin {
    const GameObject* prefab = nullptr;
    std::vector<Slot> slots;
  };
  Bin& BinFor(const GameObject* prefab);
  const Bin* FindBin(const GameObject* prefab) const;
  Slot* FindSlot(const GameObject* item);
  void Make(Bin& bin);

  std::vector<Bin> bins_;
  unsigned long long stamp_ = 0;
};

}  // namespace fw
