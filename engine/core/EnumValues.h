#pragma once
// EnumValues<E>: whether an integer is one of the named values of the enumeration E,
// worked out by the compiler, so scene files can be checked against every enum a
// component visits without a hand-kept list per type.
//
// How: the name the compiler gives a function specialised on an enum value reads
// "E::Name" for a named value and "(E)5" for any other. Values from kMin to kMax
// are probed; enumerators outside that range are never accepted from files.
// Enumerations read from files must be scoped or have a fixed underlying type.
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace fw {

template <class E>
class EnumValues {
  static_assert(std::is_enum_v<E>);

 public:
  static constexpr int kMin = -16;
  static constexpr int kMax = 127;

  static constexpr bool Contains(std::int64_t v) {
    return v >= kMin && v <= kMax && kNamed[static_cast<std::size_t>(v - kMin)];
  }

 private:
  template <auto V>
  static constexpr bool Named() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    // "... [with auto V = fw::Camera::ClearFlags::Depth]" (GCC), "[E = ..., V = ...]"
    // (Clang); a value without a name reads "(fw::Camera::ClearFlags)5" or "(...)-7".
    constexpr std::size_t at = f.rfind("V = ");
    static_assert(at != std::string_view::npos, "this compiler names template values differently");
    std::size_t end = at + 4;
    while (end < f.size() && f[end] != ']' && f[end] != ';') ++end;
    std::size_t i = end;
    while (i > at + 4 && f[i - 1] >= '0' && f[i - 1] <= '9') --i;
    if (i == end) return true;  // ends in a letter: a name
    if (i > at + 4 && f[i - 1] == '-') --i;
    return !(i > at + 4 && f[i - 1] == ')');
  }
  template <int... I>
  static constexpr std::array<bool, sizeof...(I)> Probe(std::integer_sequence<int, I...>) {
    return {Named<static_cast<E>(I + kMin)>()...};
  }
  static constexpr std::array<bool, kMax - kMin + 1> kNamed = Probe(std::make_integer_sequence<int, kMax - kMin + 1>());
};

}  // namespace fw
