#pragma once
// LumoAnalyticsConfigReader: reads the analytics configuration object into the values
// it sets (a manager's _AnalyticsEnabled, _DebugMode and _adAnalyticsIDS). Pure: no
// engine, no log; LumoAnalyticsServerController reports the result.
//
//   "AnalyticsEnabled" absent or false   nothing changes
//   otherwise                            analytics on; "DebugMode", when present, sets
//                                        the echo; "AnalyticsIDs", when present,
//                                        replaces the ids (an absent id is empty),
//                                        else the ids stay
// Values are read by the lenient rules of fw::JsonNode.
#include "game/sdk/LumoAdAnalyticsIDS.h"

namespace fw {
class JsonNode;
}

class LumoAnalyticsConfigReader {
 public:
  LumoAnalyticsConfigReader() = delete;

  struct Result {
    bool enabled = false;     // analytics were switched on (and the values updated)
    bool idsMissing = false;  // switched on without "AnalyticsIDs": the ids were kept
  };

  static Result Read(const fw::JsonNode& root, bool& analyticsEnabled, bool& debugMode, LumoAdAnalyticsIDS& ids);
};
