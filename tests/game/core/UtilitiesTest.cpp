/*
 * Checks how Utilities turns seconds into text and how it keeps booleans as integers in fw::Prefs.
 * The time cases run through one table of exact strings, with non-finite input tested apart. The
 * boolean tests use a fixture that empties the store, because a leftover "Flag" would hide the
 * default.
 */
#include "game/core/Utilities.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/prefs/Prefs.h"

namespace {

struct TimeCase {
  float seconds;
  const char* format;
  const char* expected;
};

TEST(UtilitiesTest, FloatToTimeFormatsEveryNamedFormat) {
  // Fields are rounded down and the remainder keeps its sign. For -65.25, minutes are
  // floor(-1.0875) = -2, seconds are floor(-5.25) = -6 and the fraction is -25, giving
  // "-2:-06.-25". Extra digits are cut, not rounded: 0.0625 shows as .062. Minutes don't wrap into
  // hours, so 3725 s is 62:05.
  const TimeCase cases[] = {
      // minutes and seconds
      {125.7f, "#00:00", "02:05"},
      {3725.0f, "#00:00", "62:05"},
      {0.0f, "#00:00", "00:00"},
      {125.7f, "#0:00", "2:05"},
      {5.0f, "#0:00", "0:05"},
      {1000000.0f, "#0:00", "16666:40"},
      // seconds and fraction: a colon between them, seconds wrap at 60
      {5.5f, "00.0", "05:5"},
      {75.3f, "#0.0", "15:3"},
      {5.5f, "#0.0", "5:5"},
      {7.25f, "00.00", "07:25"},
      {7.125f, "00.000", "07:125"},
      {61.5f, "#00.000", "01:500"},
      // minutes, seconds and fraction
      {65.25f, "0:00.00", "1:05.25"},
      {65.25f, "0:00.0", "1:05.2"},
      {600.5f, "#0:00.0", "10:00.5"},
      {59.75f, "#0:00.00", "0:59.75"},
      {0.0625f, "0:00.000", "0:00.062"},
      {3600.125f, "#0:00.000", "60:00.125"},
      // negative values: every negative field carries its own minus
      {-65.25f, "0:00.00", "-2:-06.-25"},
      {-0.5f, "#00:00", "-01:-01"},
      {-60.0f, "#00:00", "-01:00"},
      // outside the table
      {125.7f, "mm:ss", "error"},
      {125.7f, "", "error"},
      {125.7f, "00:00", "error"},
      {125.7f, "#00:00 ", "error"},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(Utilities::FloatToTime(c.seconds, c.format), c.expected) << c.seconds << " \"" << c.format << "\"";
  }
}

TEST(UtilitiesTest, FloatToTimeDoesNotFailOnNonFiniteSeconds) {
  EXPECT_EQ(Utilities::FloatToTime(std::numeric_limits<float>::quiet_NaN(), "#00:00"), "NaN:NaN");
  // Infinity divided by 60 stays infinite, but its remainder has no value, hence NaN in the
  // seconds field.
  EXPECT_EQ(Utilities::FloatToTime(std::numeric_limits<float>::infinity(), "#0:00"), "Infinity:NaN");
}

class UtilitiesPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { fw::Prefs::DeleteAll(); }
  void TearDown() override { fw::Prefs::DeleteAll(); }
};

TEST_F(UtilitiesPrefsTest, GetBoolIsTrueExactlyWhenTheStoredIntIsOne) {
  struct Case {
    std::optional<int> stored;
    bool defaultValue;
    bool expected;
  } cases[] = {
      {std::nullopt, true, true}, {std::nullopt, false, false}, {1, false, true}, {0, true, false},
      {2, true, false},           {-1, true, false},
  };
  for (const Case& c : cases) {
    // Each case starts empty, so a nullopt case really has no stored value. The stored 2 and -1
    // must read false although their default is true: the default counts only when the key is
    // missing.
    fw::Prefs::DeleteAll();
    if (c.stored) fw::Prefs::SetInt("Flag", *c.stored);
    EXPECT_EQ(Utilities::GetBool("Flag", c.defaultValue), c.expected)
        << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.defaultValue;
  }
}

TEST_F(UtilitiesPrefsTest, SetBoolStoresOneOrZero) {
  Utilities::SetBool("Flag", true);
  // The fallback -7 is neither 0 nor 1, so the check fails if nothing was stored.
  EXPECT_EQ(fw::Prefs::GetInt("Flag", -7), 1);
  EXPECT_TRUE(Utilities::GetBool("Flag", false));
  Utilities::SetBool("Flag", false);
  EXPECT_EQ(fw::Prefs::GetInt("Flag", -7), 0);
  EXPECT_FALSE(Utilities::GetBool("Flag", true));
}

}  // namespace
