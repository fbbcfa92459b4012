#pragma once
// Event<Args...>: a static multicast event. Listeners are bound to an owner object:
//
//   static fw::Event<int, bool> OnScored;                 // in the publishing class
//   OnScored.Add(this, [this](int n, bool b) { ... });    // in OnEnable
//   OnScored.Remove(this);                                // in OnDisable
//   OnScored.Invoke(3, true);
//
// Removing by owner is exact: only that owner's listeners go, and Add(this) and
// Remove(this) agree whatever the owner's base-class order. Adding or removing during
// a dispatch is safe: removed listeners are not called any more in that dispatch,
// added ones are called from the next dispatch on. A listener whose owner has been
// destroyed is never called. A dispatch allocates nothing. Main thread only.
// Every event's listeners are cleared by Statics::ResetAll (between tests).
#include "engine/core/ListenerList.h"
#include "engine/core/Statics.h"

namespace fw {

template <class... Args>
class Event {
 public:
  using Fn = typename ListenerList<Args...>::Fn;

  Event() { Statics::Add(this, [this] { Clear(); }); }
  // A copy starts without listeners.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) { return *this; }
  ~Event() { Statics::Remove(this); }

  // `owner` may be an Object (its destruction silences the listener) or any other
  // pointer, used only as a key.
  template <class T>
  void Add(const T* owner, Fn fn) {
    list_.Add(owner, std::move(fn));
  }
  // Removes every listener of that owner.
  template <class T>
  void Remove(const T* owner) {
    list_.Remove(owner);
  }
  void Clear() { list_.Clear(); }
  int Count() const { return list_.Count(); }
  template <class T>
  bool Has(const T* owner) const {
    return list_.Has(owner);
  }

  void Invoke(Args... args) { list_.Invoke(args...); }
  void operator()(Args... args) { Invoke(args...); }

 private:
  ListenerList<Args...> list_;
};

}  // namespace fw
