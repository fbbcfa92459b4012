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

// Execution orders for FW_COMPONENT(T, order), so that the frame's dependencies are
// stated where the types are registered: input readers run before what moves and
// shoots on their reading, cameras after the pose they follow is final.
struct ExecutionOrder {
  static constexpr int kInput = -100;  // reads controls for this frame
  static constexpr int kDefault = 0;   // movement, weapons, everything else
  static constexpr int kCamera = 100;  // follows the final pose of the frame
};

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
