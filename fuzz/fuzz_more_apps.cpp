// Feeds arbitrary "MoreApps.json" texts to the cross-promotion list reader. The first
// line of the input is the group name, the rest the list. It must never crash, and
// every name it returns must be a valid package name other than the app's own, at
// most kMaxPromotedApps of them, each an entry of the group's list as the document
// spells it once its escapes are read ("\u0061" is "a").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/CrossPromoAppList.h"
#include "packages/json_node/JsonNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string group(newline == std::string_view::npos ? std::string_view{} : input.substr(0, newline));
  const std::string_view json = newline == std::string_view::npos ? input : input.substr(newline + 1);
  const std::string own = "com.lumo.ferrowind";

  std::vector<std::string> packages;
  std::vector<std::string> skipped;
  std::string error;
  const bool ok = CrossPromoAppList::Read(json, group, own, packages, error, &skipped);
  if (ok != error.empty()) std::abort();
  if (!ok && !packages.empty()) std::abort();
  if (packages.size() > CrossPromoAppList::kMaxPromotedApps) std::abort();
  if (!ok) return 0;
  const fw::JsonNode list = fw::JsonNode::Parse(json)[group];
  size_t next = 0;  // names come out in list order
  for (const std::string& p : packages) {
    if (p == own || !CrossPromoAppList::IsValidPackageName(p)) std::abort();
    while (next < list.Count() && !(list[next].IsString() && list[next].AsString() == p)) ++next;
    if (next++ == list.Count()) std::abort();
  }
  return 0;
}
