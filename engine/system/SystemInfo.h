#pragma once
// SystemInfo: facts about the device, for the start-up log and quality choices.
//
// Host facts (model, name, OS, processor, memory) are read from the operating system
// on the first call of any of them and kept for the run (HostProbe.h says where from;
// unreadable facts read "Unknown" or 0). Graphics facts are what the renderer reported
// through SetGraphicsInfo when it started; until then (and in headless runs) they are
// the null device's: "Null Device", type "Null", zeros for the numbers.
// Sizes are in megabytes (1 MB = 1024 × 1024 bytes), frequencies in MHz.
// Main thread only.
#include <string>

namespace fw {

// What the renderer knows about the graphics device. The defaults describe no device.
struct GraphicsInfo {
  int deviceID = 0;
  std::string deviceName = "Null Device";
  std::string deviceType = "Null";  // "OpenGLES3" for the GLES renderer
  std::string deviceVendor = "None";
  std::string deviceVersion = "None";
  int memorySizeMB = 0;
  int maxTextureSize = 0;  // pixels per side
};

class SystemInfo {
 public:
  static const std::string& deviceModel();
  // The host name.
  static const std::string& deviceName();
  // "Handheld" on Android, "Desktop" elsewhere.
  static const char* deviceType();
  static int graphicsDeviceID();
  static const std::string& graphicsDeviceName();
  static const std::string& graphicsDeviceType();
  static const std::string& graphicsDeviceVendor();
  static const std::string& graphicsDeviceVersion();
  static int graphicsMemorySize();
  static int maxTextureSize();
  static const std::string& operatingSystem();
  static int processorCount();
  static int processorFrequency();
  static const std::string& processorType();
  // Physical memory in MB, or the test override when one is set.
  static int systemMemorySize();

  // Called by the renderer once it has a device; GraphicsInfo{} when it goes away.
  static void SetGraphicsInfo(GraphicsInfo info);
  static const GraphicsInfo& graphicsInfo();

  // Makes systemMemorySize() report `megabytes` (for tests of memory-based choices).
  // A negative value removes the override.
  static void SetSystemMemorySizeForTests(int megabytes);
  static void ClearTestOverrides();
};

}  // namespace fw
