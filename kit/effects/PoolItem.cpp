/*
 * Switches a pooled copy's whole subtree on and off and times its way back. Restart arms the
 * timers, Update watches them, and Park disarms them and disables the behaviours. Both ends work
 * on components and leave the object itself active.
 */
#include "kit/effects/PoolItem.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "kit/effects/ObjectPool.h"

namespace fw {

FW_COMPONENT(PoolItem);

namespace {

// Visits the components of `g` and its subtree without making a list.
template <class F>
void EachComponent(GameObject* g, F&& f) {
  for (const auto& c : g->components()) f(c.get());
  for (Transform* child : g->transform()->children()) EachComponent(child->gameObject(), f);
}

}  // namespace

void PoolItem::Park() {
  parked_ = true;
  timed_ = false;
  lightsOn_ = false;
  EachComponent(gameObject(), [](Component* c) {
    if (auto* ps = dynamic_cast<ParticleSystem*>(c)) ps->Clear();
    if (auto* src = dynamic_cast<AudioSource*>(c)) src->Stop();
    // This disables the PoolItem as well, so Update rests until Restart enables it again.
    if (c->IsBehaviour()) c->set_enabled(false);
  });
}

void PoolItem::Restart() {
  parked_ = false;
  const float now = Time::time();
  timed_ = lifetime > 0.0f;
  returnAt_ = timed_ ? now + lifetime : std::numeric_limits<float>::infinity();
  // Both deadlines count from the same moment: spawned at 10.0 with the default times, the light
  // goes off in the first Update from 10.05 and the copy returns from 11.0.
  lightOffAt_ = now + lightTime;
  lightsOn_ = false;
  EachComponent(gameObject(), [&](Component* c) {
    // Lights are left out here because lightTime decides about them below; with 0 they stay dark.
    if (c->IsBehaviour() && !dynamic_cast<Light*>(c)) c->set_enabled(true);
    if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
      ps->Clear();
      if (burst > 0)
        ps->Emit(burst);
      else
        ps->Play();
    } else if (auto* light = dynamic_cast<Light*>(c)) {
      light->set_enabled(lightTime > 0.0f);
      lightsOn_ = lightsOn_ || lightTime > 0.0f;
    } else if (auto* src = dynamic_cast<AudioSource*>(c)) {
      if (src->clip) src->Play();
    }
  });
}

void PoolItem::Update() {
  const float now = Time::time();
  // The flag limits the walk through the subtree to one frame per spawn.
  if (lightsOn_ && now >= lightOffAt_) {
    lightsOn_ = false;
    EachComponent(gameObject(), [](Component* c) {
      if (auto* light = dynamic_cast<Light*>(c)) light->set_enabled(false);
    });
  }
  if (timed_ && now >= returnAt_) {
    timed_ = false;
    // Return parks the copy itself. Without a pool, or for an object it does not own, the copy is
    // parked where it is.
    if (!ObjectPool::Instance || !ObjectPool::Instance->Return(gameObject())) Park();
  }
}

void PoolItem::Visit(Archive& a) {
  a("lifetime", lifetime);
  a("lightTime", lightTime);
  a("burst", burst);
  a("attachable", attachable);
}

}  // namespace fw
