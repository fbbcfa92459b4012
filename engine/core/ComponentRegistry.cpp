/*
 * Keeps a table from registered names to component type facts, filled by registrar objects and
 * read by lookups. Name clashes are collected while registering and turned into one exception when
 * CheckNamesUnique is called.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <stdexcept>

namespace fw {
namespace detail {
std::string Demangle(const char* mangled) {
  int status = 0;
  // The returned buffer comes from malloc, so it is copied into a string and released with free,
  // which accepts null.
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out) ? out : mangled;
  std::free(out);
  return name;
}
}  // namespace detail

namespace {
struct Registered {
  TypeInfo* info;
  std::string cppName;
};
// A function-local static exists from its first use, so registrars in other source files can run
// in whatever order.
std::map<std::string, Registered>& Types() {
  static std::map<std::string, Registered> types;
  return types;
}
std::vector<std::string>& Conflicts() {
  static std::vector<std::string> conflicts;
  return conflicts;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, TypeInfo& info, int executionOrder, std::string cppName) {
  // Taken before info.name is overwritten below, so a conflict message can still show the type's
  // earlier name.
  if (cppName.empty()) cppName = info.name;
  auto it = Types().find(name);
  // The same type registered again under its name is no conflict; it just updates the order. A
  // second type leaves here with its info unchanged.
  if (it != Types().end() && it->second.info != &info) {
    Conflicts().push_back("the component type name \"" + name + "\" is registered by both " + it->second.cppName +
                          " and " + cppName);
    return;
  }
  info.name = name;
  info.executionOrder = executionOrder;
  Types()[name] = Registered{&info, std::move(cppName)};
}

// Throwing is left to this call because an exception during static initialisation would end the
// program before it could be caught.
void ComponentRegistry::CheckNamesUnique() {
  std::string all;
  for (const auto& c : Conflicts()) all += (all.empty() ? "" : "; ") + c;
  if (!all.empty()) throw std::logic_error(all);
}

const TypeInfo* ComponentRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second.info;
}

// The names come out sorted, since the table is an ordered map.
std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (auto& [n, t] : Types()) names.push_back(n);
  return names;
}

}  // namespace fw
