#pragma once
// Event<Args...>: a static multicast event. Listeners are bound to an owner object:
//
//   static fw::Event<int, bool> OnScored;                 // in the publishing class
//   OnScored.Add(this, [this](int n, bool b) { ... });    // in OnEnable
//   OnScored.Remove(this);                                // in OnDisable
//   OnScored.Invoke(3, true);
//
// Removing by owner is exact (only that owner's listeners go). Adding or removing
// during a dispatch is safe: removed listeners are not called any more in that
// dispatch, added ones are called from the next dispatch on. A listener whose owner
// has been destroyed is never called. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace fw {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // `owner` may be an Object (its destruction silences the listener) or, with the
  // void* overload, any address used only as a key.
  void Add(const Object* owner, Fn fn) { Push(owner, owner->Handle(), std::move(fn)); }
  void Add(const void* key, Fn fn) { Push(key, nullptr, std::move(fn)); }
  // Removes every listener of that owner.
  void Remove(const void* owner) {
    for (auto& l : listeners_)
      if (l.owner == owner) l.removed = true;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.removed = true;
    if (depth_ == 0) Compact();
  }
  int Count() const {
    int n = 0;
    for (const auto& l : listeners_)
      if (!l.removed && Alive(l)) ++n;
    return n;
  }
  bool Has(const void* owner) const {
    for (const auto& l : listeners_)
      if (!l.removed && l.owner == owner && Alive(l)) return true;
    return false;
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();  // listeners added now wait for the next dispatch
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].removed || !Alive(listeners_[i])) continue;
      Fn fn = listeners_[i].fn;  // copy: the listener may remove itself
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Listener {
    const void* owner;
    std::shared_ptr<ObjectHandle> life;  // null for plain keys
    Fn fn;
    bool removed = false;
  };
  static bool Alive(const Listener& l) { return !l.life || l.life->ptr != nullptr; }
  void Push(const void* owner, std::shared_ptr<ObjectHandle> life, Fn fn) {
    listeners_.push_back(Listener{owner, std::move(life), std::move(fn), false});
  }
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return l.removed || !Alive(l); });
  }

  std::vector<Listener> listeners_;
  int depth_ = 0;
};

}  // namespace fw
