// Feeds arbitrary text to the analytics configuration reader, as a server answer or
// the built-in text reaches it: it must never crash, and what it leaves must follow
// the text: analytics on exactly when "AnalyticsEnabled" reads true, nothing changed
// otherwise, and the ids replaced exactly when "AnalyticsIDs" is there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/sdk/LumoAnalyticsConfigReader.h"
#include "packages/json_node/JsonNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fw::JsonNode root = fw::JsonNode::Parse(text);

  bool enabled = false;
  bool debug = true;
  LumoAdAnalyticsIDS ids;
  ids._FlurryID = "DESIGNER";
  ids._OneSignalID = "SIGNAL";
  const LumoAnalyticsConfigReader::Result result = LumoAnalyticsConfigReader::Read(root, enabled, debug, ids);

  if (result.enabled != root["AnalyticsEnabled"].AsBool() || enabled != result.enabled) std::abort();
  if (!result.enabled) {
    if (!debug || ids._FlurryID != "DESIGNER" || ids._OneSignalID != "SIGNAL" || result.idsMissing) std::abort();
    return 0;
  }
  if (result.idsMissing == root.Has("AnalyticsIDs")) std::abort();
  if (!root.Has("DebugMode") && !debug) std::abort();
  if (!result.idsMissing && ids._FlurryID != root["AnalyticsIDs"]["FlurryID"].AsString().value_or("")) std::abort();
  if (result.idsMissing && ids._FlurryID != "DESIGNER") std::abort();
  return 0;
}
