/*
 * Checks what the program reports about its machine, its graphics device and its quality level.
 * Host facts are compared with fresh answers from the system, so the test fits whatever machine
 * runs it, while the HostProbe parsers get fixed texts and can be checked for foreign machines
 * too. Graphics facts, the memory override and the quality level are static state, which the tests
 * reset when they finish.
 */
#include <gtest/gtest.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <string>

#include "engine/system/HostProbe.h"
#include "engine/system/QualitySettings.h"
#include "engine/log/Log.h"
#include "engine/system/SystemInfo.h"

namespace fw {
namespace {

TEST(SystemInfoTest, HostFactsComeFromTheMachine) {
  char host[256] = {};
  // One byte less than the buffer, which is zeroed, so the name stays terminated even if it was
  // cut short.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(SystemInfo::deviceName(), host);
  EXPECT_EQ(SystemInfo::processorCount(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
  struct sysinfo si{};
  ASSERT_EQ(sysinfo(&si), 0);
  // The total is counted in blocks of mem_unit bytes and widened before the multiplication so that
  // it cannot overflow a 32-bit long. For example, 2,097,152 blocks of 4096 bytes make 8192 MB.
  // The division drops any fraction.
  const long long mb = static_cast<long long>(si.totalram) * si.mem_unit / (1024 * 1024);
  EXPECT_EQ(SystemInfo::systemMemorySize(), mb);
  EXPECT_STREQ(SystemInfo::deviceType(), "Desktop");
  EXPECT_NE(SystemInfo::operatingSystem().find("Linux"), std::string::npos) << SystemInfo::operatingSystem();
  EXPECT_FALSE(SystemInfo::processorType().empty());
  EXPECT_FALSE(SystemInfo::deviceModel().empty());
  // Zero is allowed, since the parser tested below gives 0 when the text names no usable
  // frequency.
  EXPECT_GE(SystemInfo::processorFrequency(), 0);
}

TEST(SystemInfoTest, GraphicsFactsAreTheNullDeviceUntilTheRendererReports) {
  // A default GraphicsInfo describes the null device, so setting one undoes whatever an earlier
  // test reported.
  SystemInfo::SetGraphicsInfo(GraphicsInfo{});
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Null Device");
  EXPECT_EQ(SystemInfo::graphicsDeviceType(), "Null");
  EXPECT_EQ(SystemInfo::graphicsDeviceID(), 0);
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 0);
  EXPECT_EQ(SystemInfo::maxTextureSize(), 0);

  GraphicsInfo gl;
  gl.deviceID = 7;
  gl.deviceName = "Mesa Test Renderer";
  gl.deviceType = "OpenGLES3";
  gl.deviceVendor = "Mesa";
  gl.deviceVersion = "OpenGL ES 3.2 Mesa 22.3";
  gl.memorySizeMB = 2048;
  gl.maxTextureSize = 16384;
  SystemInfo::SetGraphicsInfo(gl);
  EXPECT_EQ(SystemInfo::graphicsDeviceID(), 7);
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Mesa Test Renderer");
  EXPECT_EQ(SystemInfo::graphicsDeviceType(), "OpenGLES3");
  EXPECT_EQ(SystemInfo::graphicsDeviceVendor(), "Mesa");
  EXPECT_EQ(SystemInfo::graphicsDeviceVersion(), "OpenGL ES 3.2 Mesa 22.3");
  EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
  EXPECT_EQ(SystemInfo::maxTextureSize(), 16384);
  SystemInfo::SetGraphicsInfo(GraphicsInfo{});
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Null Device");
}

TEST(SystemInfoTest, MemoryOverrideReportsTheGivenSizeUntilCleared) {
  // Read before any override, as the value that must come back later.
  const int real = SystemInfo::systemMemorySize();
  // Zero is a size like any other here, so it cannot double as the sign for no override; -1 does
  // that.
  for (int mb : {0, 1000, 1001, 2999, 3000, 16384}) {
    SystemInfo::SetSystemMemorySizeForTests(mb);
    EXPECT_EQ(SystemInfo::systemMemorySize(), mb);
  }
  SystemInfo::SetSystemMemorySizeForTests(-1);
  EXPECT_EQ(SystemInfo::systemMemorySize(), real);
  // Sets an override again, so that ClearTestOverrides has something to remove.
  SystemInfo::SetSystemMemorySizeForTests(1000);
  SystemInfo::ClearTestOverrides();
  EXPECT_EQ(SystemInfo::systemMemorySize(), real);
}

TEST(HostProbeTest, CpuModelFromCpuinfo) {
  struct Case {
    const char* text;
    const char* model;
  };
  // The first model name wins over that of a later processor. Without one, the Hardware line or
  // the capitalised Processor line serves instead. The lower-case processor line holds just an
  // index and must not be taken for a name, so a text with nothing better gives an empty string.
  const Case cases[] = {
      {"processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n"
       "cpu MHz\t\t: 3800.000\n\nprocessor\t: 1\nmodel name\t: other\n",
       "AMD Ryzen 7 5800X 8-Core Processor"},
      {"processor\t: 0\nBogoMIPS\t: 38.40\nCPU part\t: 0xd05\n\nHardware\t: Qualcomm Technologies, Inc SM8150\n",
       "Qualcomm Technologies, Inc SM8150"},
      {"Processor\t: AArch64 Processor rev 4 (aarch64)\nprocessor\t: 0\n", "AArch64 Processor rev 4 (aarch64)"},
      {"processor\t: 0\nflags\t\t: fpu\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HostProbe::ParseCpuModel(c.text), c.model) << c.text;
}

TEST(HostProbeTest, CpuMHzFromCpuinfo) {
  struct Case {
    const char* text;
    int mhz;
  };
  // The first entry counts and is rounded to the nearest whole number: 2445.406 gives 2445 and
  // 3799.6 gives 3800. Words, negative numbers, a blank value and a missing line all give 0.
  const Case cases[] = {
      {"model name\t: X\ncpu MHz\t\t: 2445.406\ncpu MHz\t\t: 1000.0\n", 2445},
      {"cpu MHz\t\t: 3799.6\n", 3800},
      {"cpu MHz\t\t: fast\n", 0},
      {"cpu MHz\t\t: -5\n", 0},
      {"cpu MHz\t\t:\n", 0},
      {"model name\t: X\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HostProbe::ParseCpuMHz(c.text), c.mhz) << c.text;
}

TEST(HostProbeTest, PrettyNameFromOsRelease) {
  struct Case {
    const char* text;
    const char* name;
  };
  // The key must match as a whole, since NAME comes first in the Debian text and is also the tail
  // of PRETTY_NAME. Double quotes, single quotes and no quotes are all accepted, and NAME alone is
  // no substitute.
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
      {"PRETTY_NAME=Plain\n", "Plain"},
      {"NAME=Nothing\n", ""},
      {"PRETTY_NAME=\"\"\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HostProbe::ParseOsPrettyName(c.text), c.name) << c.text;
}

TEST(QualitySettingsTest, LevelsAreClampedToTheThreeNamedOnes) {
  EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  struct Case {
    int set, expected;
    bool warns;
  };
  for (Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 2, true}, Case{-1, 0, true}}) {
    // A new capture for each case, so a warning from one level cannot count for the next. Level 3
    // becomes 2 and -1 becomes 0, both with a warning.
    LogCapture capture;
    QualitySettings::SetQualityLevel(c.set);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << "set " << c.set;
    EXPECT_EQ(capture.Contains(LogLevel::Warning, "out of range"), c.warns) << "set " << c.set;
  }
  QualitySettings::SetQualityLevel(2);
}

}  // namespace
}  // namespace fw
