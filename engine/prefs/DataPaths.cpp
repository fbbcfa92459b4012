/*
 * Builds the data and state folder paths from an override, the environment and the home folder, as
 * plain strings.
 */
#include "engine/prefs/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace fw {
namespace {

// A function-local static is created on first use, so the override can be set during static
// initialisation too.
std::string& Override() {
  static std::string dir;
  return dir;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Tries HOME, then the user database, then the current folder, so the result is never empty unless
// that database entry is.
std::string Home() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// $<xdgVariable>/ferrowind when the variable is an absolute path, else
// ~/<homeRelative>/ferrowind.
std::string XdgDir(const char* xdgVariable, const char* homeRelative) {
  std::string base = Env(xdgVariable);
  if (base.empty() || base[0] != '/') base = Home() + "/" + homeRelative;
  return base + "/ferrowind";
}

}  // namespace

void DataPaths::SetDataDirOverride(std::string dir) { Override() = std::move(dir); }

std::string DataPaths::DataDir() {
  if (!Override().empty()) return Override();
  if (std::string env = Env("FERROWIND_DATA_DIR"); !env.empty()) return env;
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::string DataPaths::SettingsPath() { return DataDir() + "/settings.db"; }

// Neither the override nor FERROWIND_DATA_DIR moves this folder.
std::string DataPaths::StateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

}  // namespace fw
