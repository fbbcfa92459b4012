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
// The same listener list as fw::Event: a listener added with an Object owner is
// silenced when the owner is destroyed, and removing by owner is exact whatever the
// owner's base-class order. Adding or removing during Invoke is safe: removed
// listeners are not called any more in that dispatch, added ones from the next
// dispatch on. Main thread only.
#include <cstdint>

#include "engine/core/ListenerList.h"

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
  using Fn = typename ListenerList<Args...>::Fn;

  UiEvent() = default;
  // Copies start empty: listeners belong to the control they were added to.
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  UiListenerId AddListener(Fn fn) { return UiListenerId{list_.Add(static_cast<const void*>(nullptr), std::move(fn))}; }
  // `owner` may be an Object (its destruction silences the listener) or any other
  // pointer, used only as a key.
  template <class T>
  UiListenerId AddListener(const T* owner, Fn fn) {
    return UiListenerId{list_.Add(owner, std::move(fn))};
  }

  // True when the listener was there.
  bool RemoveListener(UiListenerId id) { return list_.RemoveId(id.value); }
  // Removes every listener added with that owner or key; returns how many.
  template <class T>
  int RemoveListener(const T* owner) {
    return list_.Remove(owner);
  }
  void RemoveAllListeners() { list_.Clear(); }
  // Removes every listener, then adds `fn` for `owner`: the control has exactly this
  // handler, however often a screen wires it (each OnEnable, say).
  template <class T>
  UiListenerId ReplaceListeners(const T* owner, Fn fn) {
    RemoveAllListeners();
    return AddListener(owner, std::move(fn));
  }
  // Listeners that would be called now.
  int GetListenerCount() const { return list_.Count(); }

  void Invoke(Args... args) { list_.Invoke(args...); }

 private:
  ListenerList<Args...> list_;
};

}  // namespace fw::ui
