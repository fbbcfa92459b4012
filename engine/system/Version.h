#pragma once
// The program's version, as "major.minor.patch". Keep it equal to the VERSION of
// project() in the top-level CMakeLists.txt; the system tests compare the two.
namespace fw {

inline constexpr const char kVersion[] = "0.1.0";

}  // namespace fw
