#pragma once
// LumoAdsConfigReader: reads a parsed ads configuration into plain records, without
// touching a manager or the log (AdMediationServerController applies the result and
// writes the messages). Pure; cost linear in the configuration.
//
// Reading rules (JsonNode): a boolean is its word (literal or text, any letter case,
// spaces around ignored); any other non-empty text and every number read true; the
// empty text, null and absence read false. A missing text is empty. A "Network" that is
// not an array is an empty list. A missing object reads as an empty one.
#include <optional>

#include "game/sdk/LumoAdNetworkIDS.h"
#include "game/sdk/LumoAdType.h"

namespace fw {
class JsonNode;
}

// What one configuration says. With allEnabled false nothing after it is read.
struct LumoAdsConfig {
  bool lumoLogs = false;                // "LumoLogs"
  bool allEnabled = false;              // "AllEnabled"
  std::optional<bool> testMode;         // "TestMode", when present
  std::optional<LumoAdNetworkIDS> ids;  // "AdIDs", when present and not null
  std::optional<LumoAdType> adType;     // "AdType", when present and not null

  bool operator==(const LumoAdsConfig&) const = default;
};

class LumoAdsConfigReader {
 public:
  LumoAdsConfigReader() = delete;
  static LumoAdsConfig Read(const fw::JsonNode& root);
};
