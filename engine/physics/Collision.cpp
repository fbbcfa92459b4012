/*
 * Finds the other object through its collider and gives null without one.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace fw {

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

}  // namespace fw
