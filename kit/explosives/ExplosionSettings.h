#pragma once
// ExplosionSettings: one blast's numbers, a record in the scene fields of grenades,
// missiles, barrels and mines (Explosion::Detonate reads it).
//
//   radius      metres; nothing beyond it is touched
//   damage      hit points at the centre, falling off linearly to 0 at `radius`
//   force       impulse (N·s) at the centre for rigid bodies, with the same falloff
//   upwardsLift metres below the centre the push seems to come from (things are
//               thrown up and out, not only out)
//   mask        layers that are hurt and pushed (default: everything but the layers
//               the player walks through: pickups, effects, debris, helpers)
//   blockMask   layers that shelter what is behind them (default: the world only)
//   effect      prefab of the flash, particles and sound (taken from the object pool)
//   shakeRadius metres from the camera within which the camera shakes
//   shake       strength of the shake at the centre (falls off to 0 at shakeRadius)
//   loudness    how far NPCs hear it, in multiples of their hearing range (a gun is 1)
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace fw {

class GameObject;

struct ExplosionSettings {
  float radius = 6.0f;
  float damage = 150.0f;
  float force = 12.0f;
  float upwardsLift = 1.0f;
  LayerMask mask = LayerMask(~((1u << 2) | (1u << 10) | (1u << 11) | (1u << 12)));
  LayerMask blockMask = LayerMask::Of(0);
  Ref<GameObject> effect;
  float shakeRadius = 18.0f;
  float shake = 1.0f;
  float loudness = 2.0f;

  template <class A> void Visit(A& a) {
    a("radius", radius);
    a("damage", damage);
    a("force", force);
    a("upwardsLift", upwardsLift);
    a("mask", mask);
    a("blockMask", blockMask);
    a("effect", effect);
    a("shakeRadius", shakeRadius);
    a("shake", shake);
    a("loudness", loudness);
  }
};

}  // namespace fw
