/*
 * Spawns ragdoll copies from a one-time timer and from a button press, both through Drop, whose
 * counter numbers the copies and sets how far each one is turned.
 */
#include "kit/sandbox/SandboxRagdollDropper.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Ragdoll.h"
#include "packages/touch_controls/TouchControls.h"

namespace fw {

FW_COMPONENT(SandboxRagdollDropper);

GameObject* SandboxRagdollDropper::Drop() {
  if (!ragdoll) return nullptr;
  // Uses the count before this drop: with the default spin the first copy is turned 0 degrees, the
  // second 35, the third 70.
  const glm::quat yaw = Transform::FromEuler({0, spin * static_cast<float>(dropped_), 0});
  GameObject* copy = GameObject::Instantiate(ragdoll.Get(), transform()->position(), transform()->rotation() * yaw);
  // The increment comes first, so names start at "Ragdoll 1".
  copy->set_name("Ragdoll " + std::to_string(++dropped_));
  if (auto* r = copy->GetComponent<Ragdoll>()) r->SetKinematic(false);
  return copy;
}

void SandboxRagdollDropper::Start() { startTime_ = Time::time(); }

void SandboxRagdollDropper::Update() {
  // A dropAfter of 0 fires on the first Update; the flag keeps the timer from firing again.
  if (!timedDone_ && dropAfter >= 0 && Time::time() - startTime_ >= dropAfter) {
    timedDone_ = true;
    Drop();
  }
  if (TouchControls::GetButtonDown("Use")) Drop();
}

void SandboxRagdollDropper::Visit(Archive& a) {
  a("ragdoll", ragdoll);
  a("dropAfter", dropAfter);
  a("spin", spin);
}

}  // namespace fw
