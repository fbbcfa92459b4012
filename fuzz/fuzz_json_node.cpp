// Feeds arbitrary bytes to the JSON node reader and reads every value of the result the
// way the configuration readers do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "packages/json_node/JsonNode.h"

namespace {

size_t Walk(const fw::JsonNode& node, int depth) {
  size_t sum = node.AsBool() + static_cast<size_t>(node.AsInt()) + node.Count();
  sum += static_cast<size_t>(node.AsFloat(1.0f) > 0.0f);
  if (auto text = node.AsString()) sum += text->size();
  // Lookups of keys the readers use, present or not.
  sum += node["Network"].Count() + node["placeholder"].Count() + node["AllEnabled"].AsBool();
  if (node.IsObject()) {
    for (const auto& [key, value] : node.Members()) {
      sum += key.size() + node.Has(key);
      sum += Walk(value, depth + 1);
    }
    sum += node.Keys().size();
  } else if (node.IsArray()) {
    for (size_t i = 0; i < node.Count(); ++i) sum += Walk(node[i], depth + 1);
  }
  if (depth > fw::JsonNode::kMaxDepth) __builtin_trap();  // The depth cap must hold.
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const fw::JsonNode root = fw::JsonNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!root.IsNull() && !error.empty()) __builtin_trap();  // A node and an error at once.
  volatile size_t sink = Walk(root, 0);
  (void)sink;
  return 0;
}
