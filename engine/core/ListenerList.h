#pragma once
// ListenerList<Args...>: the one mechanism behind static events (fw::Event) and the
// UI controls' events (ui::UiEvent). Internal to those two; use them instead.
//
// Owners: a listener may be bound to an owner. An Object owner is keyed by its Object
// part, so adding with `this` and removing with `this` agree whatever the owner's
// base-class order (class X : public IThing, public fw::Behaviour), and its
// destruction silences the listener. Any other pointer is a plain key.
//
// Dispatch: removing during Invoke is safe (removed listeners are not called any more
// in that dispatch); listeners added during Invoke wait in a side list and are called
// from the next dispatch on. Listeners are called in place, never copied, so a
// dispatch allocates nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace fw {

template <class... Args>
class ListenerList {
 public:
  using Fn = std::function<void(Args...)>;

  // The key a listener of `owner` is filed under.
  template <class T>
  static const void* KeyOf(const T* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(owner);
    } else {
      return static_cast<const void*>(owner);
    }
  }

  // Adds `fn` for `owner` (may be null: no owner); returns its id (0 when fn is empty).
  template <class T>
  std::uint64_t Add(const T* owner, Fn fn) {
    if (!fn) return 0;
    std::shared_ptr<ObjectHandle> life;
    if constexpr (std::is_base_of_v<Object, T>) {
      if (owner) life = static_cast<const Object*>(owner)->Handle();
    }
    (depth_ > 0 ? added_ : listeners_).push_back(Listener{++nextId_, KeyOf(owner), std::move(life), std::move(fn), false});
    return nextId_;
  }

  // True when a listener with that id was there.
  bool RemoveId(std::uint64_t id) {
    int n = Mark([id](const Listener& l) { return l.id == id; });
    Compact();
    return n > 0;
  }
  // Removes every listener of that owner; returns how many. A null owner removes none.
  template <class T>
  int Remove(const T* owner) {
    const void* key = KeyOf(owner);
    if (!key) return 0;
    int n = Mark([key](const Listener& l) { return l.key == key; });
    Compact();
    return n;
  }
  void Clear() {
    Mark([](const Listener&) { return true; });
    Compact();
  }

  // Listeners that would be called by the next dispatch.
  int Count() const {
    int n = 0;
    for (const auto* list : {&listeners_, &added_})
      for (const auto& l : *list)
        if (!l.removed && Alive(l)) ++n;
    return n;
  }
  template <class T>
  bool Has(const T* owner) const {
    const void* key = KeyOf(owner);
    for (const auto* list : {&listeners_, &added_})
      for (const auto& l : *list)
        if (!l.removed && key && l.key == key && Alive(l)) return true;
    return false;
  }

  void Invoke(Args... args) {
    ++depth_;
    // listeners_ neither grows nor shrinks during a dispatch (additions wait in
    // added_, removals only mark), so calling in place is safe.
    for (size_t i = 0; i < listeners_.size(); ++i) {
      Listener& l = listeners_[i];
      if (l.removed || !Alive(l)) continue;
      l.fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Listener {
    std::uint64_t id;
    const void* key;
    std::shared_ptr<ObjectHandle> life;  // null unless the owner is an Object
    Fn fn;
    bool removed;
  };
  static bool Alive(const Listener& l) { return !l.life || l.life->ptr != nullptr; }
  template <class P>
  int Mark(P match) {
    int n = 0;
    for (auto* list : {&listeners_, &added_})
      for (auto& l : *list)
        if (!l.removed && match(l)) {
          l.removed = true;
          ++n;
        }
    return n;
  }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(listeners_, [](const Listener& l) { return l.removed || !Alive(l); });
    for (auto& l : added_)
      if (!l.removed && Alive(l)) listeners_.push_back(std::move(l));
    added_.clear();
  }

  std::vector<Listener> listeners_;
  std::vector<Listener> added_;  // added during a dispatch
  std::uint64_t nextId_ = 0;
  int depth_ = 0;
};

}  // namespace fw
