/*
 * Collects facts about the machine from system calls, /proc and /sys files and, on Android, system
 * properties. Probe reads the sources and passes their text to the Parse functions, which work on
 * plain text and return an empty string or 0 when nothing usable is found. A source that fails
 * leaves its field as HostFacts starts it, or leads to a fallback.
 */
#include "engine/system/HostProbe.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#if defined(__ANDROID__)
#include <sys/system_properties.h>
#endif

namespace fw {
namespace {

// Returns a view into the argument, so the text behind it must outlive the result.
std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  // Streams to the end instead of asking for the size, since /proc files report a size of 0.
  out << in.rdbuf();
  return out.str();
}

// The value of the first "key : value" line whose key is `key` (cpuinfo style).
std::string_view ColonValue(std::string_view text, std::string_view key) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Steps past the line break; for a last line without one this lands beyond the text and ends
    // the loop.
    pos = end + 1;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // The key must match exactly, including case, and the line is split at its first colon, so the
    // value may hold more of them.
    if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
  }
  return {};
}

#if defined(__ANDROID__)
std::string Property(const char* name) {
  char value[PROP_VALUE_MAX] = {};
  int n = __system_property_get(name, value);
  return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}
#endif

}  // namespace

std::string HostProbe::ParseCpuModel(std::string_view cpuinfo) {
  // Keys are tried in order over the whole text, so a "model name" anywhere wins over "Hardware".
  // The lower-case "processor" lines that number the cores do not match the last key.
  for (std::string_view key : {"model name", "Hardware", "Processor"}) {
    std::string_view v = ColonValue(cpuinfo, key);
    if (!v.empty()) return std::string(v);
  }
  return {};
}

int HostProbe::ParseCpuMHz(std::string_view cpuinfo) {
  std::string v(ColonValue(cpuinfo, "cpu MHz"));
  if (v.empty()) return 0;
  double mhz = 0;
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), mhz);
  // The whole value must be a number: "2394.6" gives 2395, "2394 MHz" gives 0. The negated
  // comparison also rejects NaN, and the upper bound rejects infinity and keeps the rounded value
  // within int.
  if (ec != std::errc() || ptr != v.data() + v.size() || !(mhz > 0) || mhz > 1e6) return 0;
  return static_cast<int>(std::lround(mhz));
}

std::string HostProbe::ParseOsPrettyName(std::string_view osRelease) {
  size_t pos = 0;
  while (pos < osRelease.size()) {
    size_t end = osRelease.find('\n', pos);
    if (end == std::string_view::npos) end = osRelease.size();
    std::string_view line = Trim(osRelease.substr(pos, end - pos));
    pos = end + 1;
    constexpr std::string_view kKey = "PRETTY_NAME=";
    if (!line.starts_with(kKey)) continue;
    std::string_view v = line.substr(kKey.size());
    // Strips one matching pair of quotes; the length check keeps a lone quote from counting as
    // both ends. Escapes inside stay as written.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    return std::string(v);
  }
  return {};
}

HostFacts HostProbe::Probe() {
  HostFacts f;

  char host[256] = {};
  // The last byte stays zero, because a truncated name may come back without a terminator.
  if (gethostname(host, sizeof host - 1) == 0 && host[0]) f.deviceName = host;

  utsname uts{};
  const bool haveUname = uname(&uts) == 0;
  std::string kernel = haveUname ? std::string(uts.sysname) + " " + uts.release : std::string();

#if defined(__ANDROID__)
  std::string maker = Property("ro.product.manufacturer");
  std::string model = Property("ro.product.model");
  if (!model.empty()) f.deviceModel = maker.empty() ? model : maker + " " + model;
  std::string release = Property("ro.build.version.release");
  std::string sdk = Property("ro.build.version.sdk");
  if (!release.empty()) f.operatingSystem = "Android OS " + release + (sdk.empty() ? "" : " / API-" + sdk);
#else
  // Trim's view points into the temporary string, so it is copied within the same statement.
  std::string model(Trim(ReadFile("/sys/class/dmi/id/product_name")));
  if (!model.empty()) f.deviceModel = model;
  std::string pretty = ParseOsPrettyName(ReadFile("/etc/os-release"));
  if (!pretty.empty() && !kernel.empty())
    f.operatingSystem = pretty + " (" + kernel + ")";
  else if (!pretty.empty())
    f.operatingSystem = pretty;
  else if (!kernel.empty())
    f.operatingSystem = kernel;
#endif

  std::string cpuinfo = ReadFile("/proc/cpuinfo");
  std::string cpu = ParseCpuModel(cpuinfo);
  if (!cpu.empty())
    f.processorType = cpu;
  else if (haveUname)
    f.processorType = uts.machine;

  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  f.processorCount = cores > 0 ? static_cast<int>(cores) : 1;

  // The rated maximum when the kernel offers it (kHz), else the current clock.
  std::string maxKHz(Trim(ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
  long khz = 0;
  auto [ptr, ec] = std::from_chars(maxKHz.data(), maxKHz.data() + maxKHz.size(), khz);
  // An absent file gives empty text, which fails to parse and falls back to cpuinfo. A value of
  // 3400000 kHz becomes 3400 MHz.
  if (ec == std::errc() && ptr == maxKHz.data() + maxKHz.size() && khz > 0)
    f.processorFrequencyMHz = static_cast<int>(khz / 1000);
  else
    f.processorFrequencyMHz = ParseCpuMHz(cpuinfo);

  // The struct keyword is needed because a function of the same name hides the type.
  struct sysinfo si{};
  if (sysinfo(&si) == 0) {
    // totalram counts units of mem_unit bytes; widening before the multiplication avoids overflow
    // where long has 32 bits.
    unsigned long long bytes = static_cast<unsigned long long>(si.totalram) * si.mem_unit;
    f.systemMemoryMB = static_cast<int>(bytes / (1024ull * 1024ull));
  }
  return f;
}

}  // namespace fw
