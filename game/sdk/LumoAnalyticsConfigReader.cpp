/*
 * Copies an analytics JSON object into the caller's variables behind one enabling key and tells
 * through Result which path was taken.
 */
#include "game/sdk/LumoAnalyticsConfigReader.h"

#include "game/sdk/LumoAnalyticConstants.h"
#include "packages/json_node/JsonNode.h"

LumoAnalyticsConfigReader::Result LumoAnalyticsConfigReader::Read(const fw::JsonNode& root, bool& analyticsEnabled,
                                                                  bool& debugMode, LumoAdAnalyticsIDS& ids) {
  Result result;
  // Returns before any write, so a debug flag or ids in a switched-off configuration are ignored.
  if (!root[LumoAnalyticConstants::ANALYTICS_ENABLED].AsBool()) return result;
  result.enabled = true;
  analyticsEnabled = true;
  if (root.Has(LumoAnalyticConstants::DEBUG_MODE)) debugMode = root[LumoAnalyticConstants::DEBUG_MODE].AsBool();
  if (root.Has(LumoAnalyticConstants::ANALYTICS_IDS)) {
    const fw::JsonNode node = root[LumoAnalyticConstants::ANALYTICS_IDS];
    // Starts from empty ids, so old and new never mix: a node with just "FlurryID" clears
    // _OneSignalID.
    LumoAdAnalyticsIDS fresh;
    fresh._FlurryID = node[LumoAnalyticConstants::FLURRY_ID].AsString().value_or("");
    fresh._OneSignalID = node[LumoAnalyticConstants::ONESIGNAL_ID].AsString().value_or("");
    ids = fresh;
  } else {
    result.idsMissing = true;
  }
  return result;
}
