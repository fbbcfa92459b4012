#pragma once
// ComponentRegistry: component types by name, for scene files.
//   FW_COMPONENT(MyComponent);        // once, in MyComponent.cpp
//   FW_COMPONENT(PlayerInput, fw::ExecutionOrder::kInput);  // with an execution order:
//       // its Update, LateUpdate and FixedUpdate run before those of order 0
// TypeInfoOf<T>() gives the type's facts whether or not it is registered.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"
#include "engine/core/TypeInfo.h"

namespace fw {

namespace detail {
std::string Demangle(const char* mangled);
}

template <class T>
TypeInfo& TypeInfoOf() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from fw::Component");
  static TypeInfo info = [] {
    TypeInfo i;
    i.name = detail::Demangle(typeid(T).name());
    i.size = sizeof(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      i.create = []() -> Component* { return new T(); };
    }
    i.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    i.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    i.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    if constexpr (requires(MethodTable& m) { T::RegisterMethods(m); }) {
      static MethodTable table;
      T::RegisterMethods(table);
      i.methods = &table;
    }
    return i;
  }();
  return info;
}

class ComponentRegistry {
 public:
  // Also makes `name` the type's name in logs and saved files, and `executionOrder`
  // the type's place in the per-frame calls. A name another type already has is kept
  // by the first type and recorded as a conflict (see CheckNamesUnique); `cppName`
  // names the type in that message.
  static void Register(const std::string& name, TypeInfo& info, int executionOrder = 0, std::string cppName = {});
  // Throws std::logic_error naming both types of every name registered by two types
  // (components of two layers called the same). The engine checks it when it starts.
  static void CheckNamesUnique();
  // Null when no type of that name is registered.
  static const TypeInfo* Find(const std::string& name);
  static std::vector<std::string> Names();

  template <class T>
  struct Registrar {
    explicit Registrar(const char* name, int executionOrder = 0) {
      Register(name, TypeInfoOf<T>(), executionOrder, detail::Demangle(typeid(T).name()));
    }
  };
};

}  // namespace fw

#define FW_COMPONENT_CONCAT2(a, b) a##b
#define FW_COMPONENT_CONCAT(a, b) FW_COMPONENT_CONCAT2(a, b)
// Registers a component type under its C++ name for scene files, optionally with an
// execution order (default 0).
#define FW_COMPONENT(T, ...) \
  static ::fw::ComponentRegistry::Registrar<T> FW_COMPONENT_CONCAT(fw_registrar_, __LINE__){#T __VA_OPT__(, ) __VA_ARGS__}
