/*
 * Checks how numbers become label text: Fixed with a set number of decimals, General with up to
 * seven significant digits, and two UI labels that must look the same in any process locale. The
 * plain tests compare against tables, while the locale tests switch the whole process to a comma
 * locale and back.
 */
#include "game/core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include <unistd.h>

#include "game/ui/MapCellComponent.h"
#include "game/ui/SettingsSwitches.h"

namespace {

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

// Rounding follows the decimal digits, so 0.995 gives "1.00" although its binary value lies
// slightly below. A result of zero loses its minus sign, as -0.004 shows. Decimals are limited
// too: 12 yields nine places and -1 yields none.
TEST(NumberTextTest, FixedRoundsHalvesAwayFromZero) {
  const FixedCase cases[] = {
      {0.125, 2, "0.13"},   {0.625, 2, "0.63"},    {1.875, 2, "1.88"},  {0.75, 2, "0.75"},
      {0.5, 2, "0.50"},     {-0.125, 2, "-0.13"},  {2.5, 0, "3"},       {-2.5, 0, "-3"},
      {0.004, 2, "0.00"},   {-0.004, 2, "0.00"},   {0.005, 2, "0.01"},  {0.995, 2, "1.00"},
      {9.995, 2, "10.00"},  {99.5, 0, "100"},      {0.0, 2, "0.00"},    {-0.0, 1, "0.0"},
      {1234567.891, 1, "1234567.9"}, {1e21, 0, "1000000000000000000000"}, {0.1234, 12, "0.123400000"},
      {0.12, 3, "0.120"},   {7.0, -1, "7"},
  };
  for (const FixedCase& c : cases) EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.expected) << c.value;
}

TEST(NumberTextTest, FloatsRoundFromTheDigitsTheyShow) {
  // 2.675f is 2.67499995… in binary; it reads back as "2.675", which rounds up.
  EXPECT_EQ(NumberText::Fixed(2.675f, 2), "2.68");
  EXPECT_EQ(NumberText::Fixed(0.125f, 2), "0.13");
  EXPECT_EQ(NumberText::Fixed(1.0f / 3.0f, 3), "0.333");
}

struct GeneralCase {
  double value;
  const char* expected;
};

// Rounding comes before the choice of notation: 9999999.5 rounds up to eight digits and so becomes
// "1e+07", while 1234567 still fits in seven. Small values switch between 0.0001, written plainly,
// and 0.000015, written as "1.5e-05".
TEST(NumberTextTest, GeneralKeepsSevenSignificantDigits) {
  const GeneralCase cases[] = {
      {30.0, "30"},          {50.0, "50"},          {0.0, "0"},            {100.0, "100"},
      {33.3333336, "33.33333"}, {12.5, "12.5"},    {0.5, "0.5"},          {-0.25, "-0.25"},
      {1.23456785, "1.234568"}, {9999999.5, "1e+07"}, {1234567.0, "1234567"}, {12345678.0, "1.234568e+07"},
      {0.0001, "0.0001"},    {0.000015, "1.5e-05"}, {-0.0, "0"},
  };
  for (const GeneralCase& c : cases) EXPECT_EQ(NumberText::General(c.value), c.expected) << c.value;
  // The float product is about 33.333336, hence the final 4, unlike the double 33.3333336 in the
  // table.
  EXPECT_EQ(NumberText::General(1.0f / 3.0f * 100.0f), "33.33334");
  EXPECT_EQ(NumberText::General(0.3f * 100.0f), "30");
  EXPECT_EQ(NumberText::General(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(NumberText::General(-std::numeric_limits<double>::infinity()), "-Infinity");
  EXPECT_EQ(NumberText::Fixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
}

// A process locale whose decimal mark is "," (German), compiled into a temporary
// folder; the labels still use ".".
class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("fw-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "localedef could not build de_DE";
    ::setenv("LOCPATH", folder_.c_str(), 1);
    // LOCPATH must be set before this call, because the C library looks there for the locale just
    // built.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale's decimal mark is in force";
  }
  void TearDown() override {
    // Other tests in this process would otherwise format with a comma. TearDown also runs after a
    // failed assertion in SetUp.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(CommaLocaleTest, LabelsUseAPointAndRoundHalvesUp) {
  struct Case {
    float value;
    const char* label;
  };
  for (const Case& c : {Case{0.125f, "X0.13"}, Case{0.625f, "X0.63"}, Case{1.875f, "X1.88"}, Case{0.75f, "X0.75"}})
    EXPECT_EQ(SettingsSwitches::SensitivityLabel(c.value), c.label) << c.value;
  // The label takes a fraction and shows it times 100, so 0.125 becomes 12.5%.
  EXPECT_EQ(MapCellComponent::ProgressLabel(1.0f / 3.0f), "Completed\n33.33334%");
  EXPECT_EQ(MapCellComponent::ProgressLabel(0.125f), "Completed\n12.5%");
}

}  // namespace
