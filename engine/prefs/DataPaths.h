#pragma once
// Where the program keeps its files on the desktop.
//
// Data folder (settings): the override set from `--data-dir`, else $FERROWIND_DATA_DIR,
// else $XDG_DATA_HOME/ferrowind, else ~/.local/share/ferrowind.
// State folder (logs): $XDG_STATE_HOME/ferrowind, else ~/.local/state/ferrowind.
// Empty or relative XDG variables are ignored. Paths are computed on each call from
// the current environment; nothing is created. Main thread only.
#include <string>

namespace fw {

class DataPaths {
 public:
  // An empty string clears the override.
  static void SetDataDirOverride(std::string dir);
  static std::string DataDir();
  // DataDir() + "/settings.db".
  static std::string SettingsPath();
  static std::string StateDir();
};

}  // namespace fw
