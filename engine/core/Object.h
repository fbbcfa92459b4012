#pragma once
// Object: the base of everything a scene holds (game objects and components).
//
// Every object has a name and a life handle that weak references (Ref<T>) share.
// Destroy() is deferred to the end of the frame; DestroyImmediate() acts at once.
// After destruction every Ref to the object tests false.
#include <cstdint>
#include <memory>
#include <string>

namespace fw {

class Object;

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct ObjectHandle {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A component's name is its object's name (naming one names the other).
  virtual const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }
  std::uint64_t InstanceId() const { return id_; }

  // True once Destroy() was called (the object still exists until the frame ends).
  bool IsPendingDestroy() const { return pendingDestroy_; }
  const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

  // Destroys a game object (with its children and components) or a component at the
  // end of the current frame, or `delaySeconds` of game time later.
  static void Destroy(Object* obj, float delaySeconds = 0.0f);
  // Destroys at once. Not to be called on an object whose callback is running.
  static void DestroyImmediate(Object* obj);

 protected:
  friend class Engine;
  friend class GameObject;
  // Runs the destruction: callbacks, detach, delete. Implemented by subclasses.
  virtual void DestroyNow() = 0;
  std::string name_;
  bool pendingDestroy_ = false;

 private:
  std::shared_ptr<ObjectHandle> handle_;
  std::uint64_t id_;
};

}  // namespace fw
