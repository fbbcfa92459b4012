/*
 * Checks which folders DataPaths picks from an override, environment variables and HOME. Each test
 * sets its inputs through a guard object and compares the resulting paths. The override and the
 * environment belong to the whole process, so the fixture clears the override in TearDown and its
 * guard member restores the variables when the fixture is destroyed.
 */
#include "engine/prefs/DataPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace fw {
namespace {

// Sets or unsets environment variables for one test and restores them after.
class EnvGuard {
 public:
  ~EnvGuard() {
    for (auto& [name, old] : saved_) {
      if (old) setenv(name.c_str(), old->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    // Just the first Set of a name records the old value. Recording again would save the test's
    // own value and restore that.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      // The text is copied because a later setenv may invalidate the getenv pointer. nullopt means
      // the variable was not set, so the destructor unsets it instead of leaving it empty.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class DataPathsTest : public ::testing::Test {
 protected:
  void TearDown() override { DataPaths::SetDataDirOverride(""); }
  EnvGuard env_;
};

TEST_F(DataPathsTest, DataDirPrecedence) {
  struct Case {
    const char* name;
    const char* override;  // empty: none
    const char* envDir;    // FERROWIND_DATA_DIR; null: unset
    const char* xdg;       // XDG_DATA_HOME; null: unset
    const char* expected;
  };
  const Case cases[] = {
      {"override wins", "/o", "/env", "/xdg", "/o"},
      {"then the variable", "", "/env", "/xdg", "/env"},
      {"empty variable is ignored", "", "", "/xdg", "/xdg/ferrowind"},
      {"then XDG", "", nullptr, "/xdg", "/xdg/ferrowind"},
      {"relative XDG is ignored", "", nullptr, "rel/xdg", "/home/p/.local/share/ferrowind"},
      {"empty XDG is ignored", "", nullptr, "", "/home/p/.local/share/ferrowind"},
      {"then HOME", "", nullptr, nullptr, "/home/p/.local/share/ferrowind"},
  };
  env_.Set("HOME", "/home/p");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataPaths::SetDataDirOverride(c.override);
    // Every row sets both variables, and null unsets one, so nothing carries over from the row
    // before.
    env_.Set("FERROWIND_DATA_DIR", c.envDir);
    env_.Set("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataPaths::DataDir(), c.expected);
    EXPECT_EQ(DataPaths::SettingsPath(), std::string(c.expected) + "/settings.db");
  }
}

TEST_F(DataPathsTest, StateDirFollowsXdgStateHomeNotTheDataOverride) {
  env_.Set("HOME", "/home/p");
  DataPaths::SetDataDirOverride("/o");
  env_.Set("XDG_STATE_HOME", "/state");
  EXPECT_EQ(DataPaths::StateDir(), "/state/ferrowind");
  env_.Set("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(DataPaths::StateDir(), "/home/p/.local/state/ferrowind");
}

}  // namespace
}  // namespace fw
