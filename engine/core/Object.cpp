/*
 * Gives each object a unique id and a shared handle that its destructor clears, which turns weak
 * references null. Destruction is either queued with the engine or run at once.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace fw {
namespace {
std::uint64_t NextId() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

Object::Object() : handle_(std::make_shared<ObjectHandle>()), id_(NextId()) { handle_->ptr = this; }

Object::~Object() { handle_->ptr = nullptr; }

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  Engine::Current().QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  obj->pendingDestroy_ = true;
  obj->DestroyNow();
}

}  // namespace fw
