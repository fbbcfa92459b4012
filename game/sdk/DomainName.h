#pragma once
// DomainName: which of the maker's configuration servers the services layer asks.
// LumoUtils::GetDomainStringFromEnum gives the base address; the scene's
// LumoAllPluginsDonotDestroy holds the choice.
#include <string_view>

enum class DomainName : int {
  NONE = 0,
  TALVERIN_DOT_COM = 1,
  ORMSTAD_DOT_COM = 2,
  BRELLOCK_DOT_COM = 3,
  QUENTARO_DOT_COM = 4,
};

// "NONE", "TALVERIN_DOT_COM", ... ; "NONE" for a value that is no member.
constexpr std::string_view MemberName(DomainName value) {
  switch (value) {
    case DomainName::TALVERIN_DOT_COM: return "TALVERIN_DOT_COM";
    case DomainName::ORMSTAD_DOT_COM: return "ORMSTAD_DOT_COM";
    case DomainName::BRELLOCK_DOT_COM: return "BRELLOCK_DOT_COM";
    case DomainName::QUENTARO_DOT_COM: return "QUENTARO_DOT_COM";
    case DomainName::NONE: break;
  }
  return "NONE";
}
