/*
 * Times a corpse's removal from the moment of enabling: Update waits, calls BeginSinking once,
 * lowers the object step by step and finally destroys it.
 */
#include "kit/npc/BodyRemover.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace fw {

FW_COMPONENT(BodyRemover);

void BodyRemover::OnEnable() {
  enabledAt_ = Time::time();
  sinking_ = false;
  lastDepth_ = 0.0f;
}

void BodyRemover::BeginSinking() {
  sinking_ = true;
  for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true)) body->set_isKinematic(true);
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->set_enabled(false);
}

void BodyRemover::Update() {
  const float elapsed = Time::time() - enabledAt_;
  if (elapsed < bodyStayTime) return;
  if (!sinking_) BeginSinking();
  // With the default times, 16 seconds elapsed gives 0.5 and a depth of 0.6; a sinkTime of zero
  // drops the full depth at once.
  const float t = sinkTime > 0.0f ? std::min((elapsed - bodyStayTime) / sinkTime, 1.0f) : 1.0f;
  const float depth = sinkDepth * t;
  glm::vec3 p = transform()->position();
  // Applies only the depth gained since the last frame, so other changes to the position are kept.
  p.y -= depth - lastDepth_;
  transform()->set_position(p);
  lastDepth_ = depth;
  if (t >= 1.0f && !gameObject()->IsPendingDestroy()) Object::Destroy(gameObject());
}

void BodyRemover::Visit(Archive& a) {
  a("bodyStayTime", bodyStayTime);
  a("sinkTime", sinkTime);
  a("sinkDepth", sinkDepth);
}

}  // namespace fw
