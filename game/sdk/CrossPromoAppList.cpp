/*
 * Reads one group's package names from the promotion list and filters them. Read parses the text,
 * picks the group's array and passes each entry through IsValidPackageName, while Printable cleans
 * doubtful names for messages. Bad entries are skipped one by one; only a wrong overall shape
 * makes the read fail.
 */
#include "game/sdk/CrossPromoAppList.h"

#include <optional>

#include "packages/json_node/JsonNode.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A name fit for a log line: at most 80 characters, control and non-ASCII bytes as '?'.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 80)) out += (c >= ' ' && c <= '~') ? c : '?';
  if (text.size() > 80) out += "...";
  return out;
}

}  // namespace

bool CrossPromoAppList::IsValidPackageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPackageNameLength) return false;
  int parts = 0;
  // True while the next character must open a part. "com.1a" fails at the "1", "com." ends with
  // the flag still set, and "com" has just one part.
  bool partStart = true;
  for (char c : name) {
    if (partStart) {
      if (!IsLetter(c)) return false;
      partStart = false;
      ++parts;
    } else if (c == '.') {
      partStart = true;
    } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
      return false;
    }
  }
  return !partStart && parts >= 2;
}

bool CrossPromoAppList::Read(std::string_view json, const std::string& group, const std::string& ownPackage,
                             std::vector<std::string>& packages, std::string& error,
                             std::vector<std::string>* skipped) {
  packages.clear();
  std::string parseError;
  const fw::JsonNode root = fw::JsonNode::Parse(json, &parseError);
  if (!root.IsObject()) {
    // Covers both text that did not parse and valid JSON of another kind; parseError decides the
    // message.
    error = parseError.empty() ? "MoreApps.json is no JSON object" : "MoreApps.json: " + parseError;
    return false;
  }
  const fw::JsonNode list = root[group];
  if (!list.IsArray()) {
    error = "MoreApps.json has no list of package names for group \"" + Printable(group) + "\"";
    return false;
  }
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const fw::JsonNode entry = list[i];
    const std::optional<std::string> name = entry.IsString() ? entry.AsString() : std::nullopt;
    // Tested before validity and the limit, so the own package is neither reported nor counted.
    if (name && *name == ownPackage) continue;
    if (!name || !IsValidPackageName(*name)) {
      if (skipped) {
        skipped->push_back(name ? "Invalid package name skipped: \"" + Printable(*name) + "\""
                                : "Invalid package name skipped: entry " + std::to_string(i) + " is no text");
      }
      continue;
    }
    // Checked only when a further valid name turns up: exactly 50 names give no message, and the
    // 51st ends the loop. That name has passed validation, so it needs no Printable.
    if (packages.size() == kMaxPromotedApps) {
      if (skipped) {
        skipped->push_back("More than " + std::to_string(kMaxPromotedApps) + " promoted apps: skipped from \"" +
                           *name + "\" on");
      }
      break;
    }
    packages.push_back(*name);
  }
  error.clear();
  return true;
}
