#pragma once
// MethodTable: the methods a component type offers by name, for SendMessage and
// Invoke. A method takes no argument or one argument of any copyable type; a
// message's argument travels as std::any and must have exactly that type.
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace fw {

class Component;

class MethodTable {
 public:
  // Called with the component and the argument (null when the caller gave none).
  using Call = std::function<void(Component&, const std::any*)>;

  template <class T>
  MethodTable& Add(const std::string& name, void (T::*method)()) {
    calls_[name] = [method](Component& c, const std::any*) { (static_cast<T&>(c).*method)(); };
    return *this;
  }
  template <class T, class A>
  MethodTable& Add(const std::string& name, void (T::*method)(A)) {
    using Value = std::remove_cvref_t<A>;
    calls_[name] = [method, name](Component& c, const std::any* arg) {
      if (!arg || !arg->has_value()) {
        (static_cast<T&>(c).*method)(Value{});
      } else if (const Value* v = std::any_cast<Value>(arg)) {
        (static_cast<T&>(c).*method)(*v);
      } else {
        ReportTypeMismatch(name);
      }
    };
    return *this;
  }

  const Call* Find(const std::string& name) const {
    auto it = calls_.find(name);
    return it == calls_.end() ? nullptr : &it->second;
  }

 private:
  static void ReportTypeMismatch(const std::string& name);
  std::unordered_map<std::string, Call> calls_;
};

}  // namespace fw
