/*
 * Tests JsonKeys::Only, which accepts an object whose keys are all in the given list and otherwise
 * throws a DataError with the file, the path of the unknown key and the allowed keys.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/JsonKeys.h"

namespace fw::test {
namespace {

TEST(JsonKeysTest, TheFirstUnknownKeyIsNamedWithItsPathAndTheKeysAllowed) {
  struct Case {
    const char* object;
    const char* at;
    const char* path;  // nullptr: accepted
  };
  // The path is at, a slash and the key: /tracks/3 and Length give /tracks/3/Length. An empty key
  // still adds its slash, and case matters.
  const Case cases[] = {
      {R"({})", "", nullptr},
      {R"({"length": 1})", "", nullptr},
      {R"({"length": 1, "loop": true, "tracks": []})", "/clips/0", nullptr},
      {R"({"length": 1, "lenght": 2})", "", "/lenght"},
      {R"({"Length": 1})", "/tracks/3", "/tracks/3/Length"},
      {R"({"": 0})", "/a", "/a/"},
  };
  for (const Case& c : cases) {
    const nlohmann::json object = nlohmann::json::parse(c.object);
    if (!c.path) {
      EXPECT_NO_THROW(JsonKeys::Only(object, {"length", "loop", "tracks"}, "anim/Clip.json", c.at)) << c.object;
      continue;
    }
    try {
      JsonKeys::Only(object, {"length", "loop", "tracks"}, "anim/Clip.json", c.at);
      ADD_FAILURE() << c.object << " accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), "anim/Clip.json");
      EXPECT_EQ(e.jsonPath(), c.path) << c.object;
      EXPECT_EQ(e.expected(), "one of length, loop, tracks");
    }
  }
}

}  // namespace
}  // namespace fw::test
