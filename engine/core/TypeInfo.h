#pragma once
// TypeInfo: what the engine knows of a component type: its name, a factory, which
// per-frame callbacks it overrides (so that idle components cost nothing), and its
// field and method lists. Obtained with TypeInfoOf<T>(); registered by name with
// FW_COMPONENT(T) for scene files.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

namespace fw {

class Component;
class Archive;
class MethodTable;

struct TypeInfo {
  std::string name;
  std::function<Component*()> create;
  // sizeof the type, for copies field to field (Instantiate); 0 when unknown.
  size_t size = 0;
  bool hasUpdate = false;
  bool hasLateUpdate = false;
  bool hasFixedUpdate = false;
  // Per-frame calls run by this number, lower first (input readers below 0, cameras
  // above); 0 unless the type's registration gives one.
  int executionOrder = 0;
  // The methods callable by name (SendMessage, Invoke); null when it offers none.
  const MethodTable* methods = nullptr;
};

}  // namespace fw
