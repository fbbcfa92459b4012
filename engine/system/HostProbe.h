#pragma once
// HostProbe: reads the machine's facts from the operating system, for SystemInfo.
//
// Linux: /sys/class/dmi/id/product_name (model), gethostname, uname and
// /etc/os-release (operating system), /proc/cpuinfo and
// /sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq (processor), sysinfo
// (memory). Android: the system properties for model and OS version, the rest as on
// Linux. A fact that cannot be read gets a neutral value ("Unknown", 0), never an error.
// Cost: Probe() reads several small files (well under a millisecond); SystemInfo calls
// it once per run. The Parse functions are pure and take the files' text.
#include <string>
#include <string_view>

namespace fw {

struct HostFacts {
  std::string deviceModel = "Unknown";
  std::string deviceName = "Unknown";
  std::string operatingSystem = "Unknown";
  std::string processorType = "Unknown";
  int processorCount = 1;
  int processorFrequencyMHz = 0;
  int systemMemoryMB = 0;
};

class HostProbe {
 public:
  static HostFacts Probe();

  // The first "model name" of a /proc/cpuinfo text; on ARM, where there is none, the
  // "Hardware" or "Processor" line. Empty when none is present.
  static std::string ParseCpuModel(std::string_view cpuinfo);
  // The first "cpu MHz" of a /proc/cpuinfo text, rounded; 0 when absent or malformed.
  static int ParseCpuMHz(std::string_view cpuinfo);
  // PRETTY_NAME of an os-release text without its quotes; empty when absent.
  static std::string ParseOsPrettyName(std::string_view osRelease);
};

}  // namespace fw
