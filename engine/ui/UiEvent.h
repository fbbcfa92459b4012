#pragma once
// UiEvent<Args...>: the listener list of one UI control (a button's onClick, a
// slider's onValueChanged). Unlike the static fw::Event it belongs to one control
// instance and is not copied by Instantiate (a copy starts without listeners).
//
//   auto id = button->onClick.AddListener([this] { Buy(); });
//   button->onClick.RemoveListener(id);            // just that one
//   button->onClick.AddListener(this, [this] { Buy(); });
//   button->onClick.RemoveListener(this);          // every listener of that owner
//   button->onClick.RemoveAllListeners();
//   button->onClick.ReplaceListeners(this, [this] { Buy(); });  // now the only one
//
// A listener added with an Object owner is silenced when the owner is destroyed.
// Adding or removing during Invoke is safe: removed listeners are not called any more
// in that dispatch, added ones from the next dispatch on. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace fw::ui {

// Names one added listener; 0 is none.
struct UiListenerId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const UiListenerId&) const = default;
};

template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;

  UiEvent() = default;
  // Copies start empty: listeners belong to the control they were added to.
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  UiListenerId AddListener(Fn fn) { return Push(nullptr, nullptr, std::move(fn)); }
  UiListenerId AddListener(const Object* owner, Fn fn) { return Push(owner, owner->Handle(), std::move(fn)); }
  UiListenerId AddListener(const void* key, Fn fn) { return Push(key, nullptr, std::move(fn)); }

  // True when the listener was there.
  bool RemoveListener(UiListenerId id) {
    bool found = false;
    for (auto& l : listeners_)
      if (!l.removed && l.id == id.value) l.removed = found = true;
    Compact();
    return found;
  }
  // Removes every listener added with that owner or key; returns how many.
  int RemoveListener(const void* key) {
    int n = 0;
    for (auto& l : listeners_)
      if (!l.removed && key && l.key == key) {
        l.removed = true;
        ++n;
      }
    Compact();
    return n;
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.removed = true;
    Compact();
  }
  // Removes every listener, then adds `fn` for `owner`: the control has exactly this
  // handler, however often a screen wires it (each OnEnable, say).
  UiListenerId ReplaceListeners(const Object* owner, Fn fn) {
    RemoveAllListeners();
    return AddListener(owner, std::move(fn));
  }
  // Listeners that would be called now.
  int GetListenerCount() const {
    int n = 0;
    for (const auto& l : listeners_)
      if (!l.removed && Alive(l)) ++n;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].removed || !Alive(listeners_[i])) continue;
      Fn fn = listeners_[i].fn;  // the listener may remove itself
      fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Listener {
    std::uint64_t id;
    const void* key;
    std::shared_ptr<ObjectHandle> life;  // null unless the key is an Object
    Fn fn;
    bool removed = false;
  };
  static bool Alive(const Listener& l) { return !l.life || l.life->ptr != nullptr; }
  UiListenerId Push(const void* key, std::shared_ptr<ObjectHandle> life, Fn fn) {
    if (!fn) return {};
    listeners_.push_back(Listener{++nextId_, key, std::move(life), std::move(fn), false});
    return UiListenerId{nextId_};
  }
  void Compact() {
    if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed || !Alive(l); });
  }

  std::vector<Listener> listeners_;
  std::uint64_t nextId_ = 0;
  int depth_ = 0;
};

}  // namespace fw::ui
