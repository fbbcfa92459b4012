/*
 * Answers from two process-wide stores: host facts, probed once and then constant, and graphics
 * facts, which SetGraphicsInfo replaces as a whole. A memory override for tests takes precedence
 * over the probed size.
 */
#include "engine/system/SystemInfo.h"

#include "engine/system/HostProbe.h"

namespace fw {
namespace {
// The first caller pays for the probe. The facts never change afterwards, so references to them
// stay valid while the program runs.
const HostFacts& Host() {
  static const HostFacts facts = HostProbe::Probe();
  return facts;
}
GraphicsInfo& Graphics() {
  static GraphicsInfo info;
  return info;
}
// -1 means no override; 0 is a valid override, so readers must test the sign.
int& MemoryOverride() {
  static int mb = -1;
  return mb;
}
}  // namespace

const std::string& SystemInfo::deviceModel() { return Host().deviceModel; }
const std::string& SystemInfo::deviceName() { return Host().deviceName; }

const char* SystemInfo::deviceType() {
#if defined(__ANDROID__)
  return "Handheld";
#else
  return "Desktop";
#endif
}

int SystemInfo::graphicsDeviceID() { return Graphics().deviceID; }
const std::string& SystemInfo::graphicsDeviceName() { return Graphics().deviceName; }
const std::string& SystemInfo::graphicsDeviceType() { return Graphics().deviceType; }
const std::string& SystemInfo::graphicsDeviceVendor() { return Graphics().deviceVendor; }
const std::string& SystemInfo::graphicsDeviceVersion() { return Graphics().deviceVersion; }
int SystemInfo::graphicsMemorySize() { return Graphics().memorySizeMB; }
int SystemInfo::maxTextureSize() { return Graphics().maxTextureSize; }
const std::string& SystemInfo::operatingSystem() { return Host().operatingSystem; }
int SystemInfo::processorCount() { return Host().processorCount; }
int SystemInfo::processorFrequency() { return Host().processorFrequencyMHz; }
const std::string& SystemInfo::processorType() { return Host().processorType; }

int SystemInfo::systemMemorySize() {
  // With an override set the host is not probed here.
  int mb = MemoryOverride();
  return mb >= 0 ? mb : Host().systemMemoryMB;
}

// Assigns into the same object, so string references handed out earlier now show the new device's
// text.
void SystemInfo::SetGraphicsInfo(GraphicsInfo info) { Graphics() = std::move(info); }
const GraphicsInfo& SystemInfo::graphicsInfo() { return Graphics(); }

// Any negative input is stored as the one "none" value: -5 becomes -1.
void SystemInfo::SetSystemMemorySizeForTests(int megabytes) { MemoryOverride() = megabytes < 0 ? -1 : megabytes; }

void SystemInfo::ClearTestOverrides() { MemoryOverride() = -1; }

}  // namespace fw
