#pragma once
// Ref<T>: a weak reference to a scene object that tests false once the object is
// destroyed. Copying is cheap (one shared pointer). Use it for every reference that
// lives across frames, static Instance fields included:
//   static fw::Ref<GameManager> Instance;   if (Instance) Instance->PlayGame(...);
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace fw {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : handle_(obj ? static_cast<const Object*>(obj)->Handle() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    if (!handle_ || !handle_->ptr) return nullptr;
    return static_cast<T*>(handle_->ptr);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { handle_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace fw
