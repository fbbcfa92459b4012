#pragma once
// LumoLogsManager: the debug log of the services layer and the sound manager.
//
//   LumoLogsManager::instance().DebugLog(this, "Ads are enabled From Server Side");
//   // engine log, information entry:
//   // "LumoLogsManager: LumoAdsManager: Ads are enabled From Server Side"
//
// Every call writes one line, "LumoLogsManager: " + the class name of `context` +
// ": " + the text; there is no level filter and no switch. The class name is the
// C++ class of the context object without its namespaces ("LumoAdsManager",
// "GameObject" for a scene object), or "null" without a context.
// Main thread only.
#include <string>

#include "engine/core/Component.h"

class LumoLogsManager : public fw::Behaviour {
 public:
  // The manager of the loaded scenes. While none is known, each call looks one up
  // (a walk over the loaded objects) and marks the found one's scene object to
  // survive scene loads. With none in the scenes the lines still go to the engine
  // log, through a manager that belongs to no scene; the reference stays valid for
  // the whole run.
  static LumoLogsManager& instance();

  // Information entry.
  void DebugLog(const fw::Object* context, const std::string& logstring) const;
  // Error entry.
  void DebugLogError(const fw::Object* context, const std::string& logsstring) const;

  // "LumoLogsManager: " + class name of `context` + ": " + `text`.
  static std::string FormatLine(const fw::Object* context, const std::string& text);
};
