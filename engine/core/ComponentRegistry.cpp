#include "engine/core/ComponentRegistry.h"

#include <map>

namespace fw {
namespace detail {
std::string Demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out) ? out : mangled;
  std::free(out);
  return name;
}
}  // namespace detail

namespace {
std::map<std::string, TypeInfo*>& Types() {
  static std::map<std::string, TypeInfo*> types;
  return types;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, TypeInfo& info, int executionOrder) {
  info.name = name;
  info.executionOrder = executionOrder;
  Types()[name] = &info;
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [n, t] : Types()) names.push_back(n);
  return names;
}

}  // namespace fw
