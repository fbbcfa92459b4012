/*
 * Gives a component its object's identity and hands timed work to the engine. Name, tag and
 * transform are forwarded to the game object when there is one, with fallbacks for a component
 * that stands alone. Scheduled calls and routines are kept by the current engine under the
 * component's pointer, while enabling and destruction go through Lifecycle.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/log/Log.h"

namespace fw {

Component::Component() = default;
Component::~Component() {
  // Normally stopped by the destroy steps already; this covers components deleted
  // without them (a scene that was never live, the engine's teardown).
  if ((routines_ || invokes_) && Engine::HasCurrent()) {
    // The engine knows its entries by this pointer, so they must be gone before the memory is.
    // Without a current engine there is nobody to ask, hence the test above.
    Engine& e = Engine::Current();
    e.StopRoutines(this);
    e.CancelInvokes(this, nullptr);
  }
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : name_; }
void Component::set_name(std::string name) {
  if (gameObject_) {
    gameObject_->set_name(std::move(name));
  } else {
    name_ = std::move(name);
  }
}
const std::string& Component::tag() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag() : untagged;
}
bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->CompareTag(t); }

void Component::set_enabled(bool on) {
  // Setting the same value again stops here, so it causes no second enable or disable step.
  if (enabled_ == on) return;
  // Stored before the Lifecycle calls, so code they run already sees the new value. On an inactive
  // object, or outside a live scene, this flag is all that changes.
  enabled_ = on;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !Lifecycle::InLiveScene(gameObject_)) return;
  if (on) {
    Lifecycle::AwakeAndEnable(this);
  } else {
    Lifecycle::Disable(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SendMessage(const std::string& method) const { gameObject_->SendMessage(method); }

void Component::Invoke(const std::string& method, float delaySeconds) {
  Engine::Current().AddInvoke(this, method, delaySeconds, 0.0f);
}
void Component::InvokeRepeating(const std::string& method, float delaySeconds, float repeatRate) {
  Engine::Current().AddInvoke(this, method, delaySeconds, repeatRate);
}
// A null name stands for all methods; the overload below passes the address of one name instead.
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Engine::Current().CancelInvokes(this, &method); }
bool Component::IsInvoking(const std::string& method) const {
  return Engine::Current().IsInvoking(this, method);
}

// Both refusals return 0 in place of an id. The object is tested first because the second test
// reads it. `enabled_` is not consulted, so a disabled component on an active object can start a
// routine.
RoutineId Component::StartCoroutine(Routine routine) {
  if (!gameObject_) {
    Log::Warning("Routine not started: " + name() + " is on no object");
    return 0;
  }
  if (!gameObject_->activeInHierarchy()) {
    Log::Warning("Routine not started: " + gameObject_->name() + " is inactive");
    return 0;
  }
  return Engine::Current().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { Engine::Current().StopRoutine(this, id); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(this); }

// A component without an object is deleted directly, so it must have been made with new. One on an
// object goes through Lifecycle, which handles its destroy steps. Nothing here may touch a member
// after the delete.
void Component::DestroyNow() {
  if (!gameObject_) {
    delete this;
    return;
  }
  Lifecycle::DestroyComponent(this);
}

}  // namespace fw
