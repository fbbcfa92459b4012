#pragma once
// A lenient, read-only view of a JSON document, for configuration files.
//
// Parsing is strict JSON (no comments, nothing after the value, UTF-8 checked) and
// refuses nesting deeper than kMaxDepth arrays and objects. Reading is lenient: a
// missing key or position yields a null node, indexing a null node yields null nodes,
// and every As... read has a defined result for every kind of node; nothing throws.
//
// Nodes share the parsed document (reference counted); a node stays valid as long as
// any node of its document lives. Copying a node is cheap. Objects keep their members
// in document order; when a key repeats, the last value wins at the first position.
//
// Reading rules:
//   AsBool    true/false literals as they are; a text holding "true" or "false" in any
//             letter case, surrounding spaces ignored, as that word; any other non-empty
//             text reads true ("0", "no" and "  " included); the empty text, null and
//             absence read false. Every number reads true (0 included, as its text "0"
//             does). Objects and arrays read false.
//   AsString  a text as it stands; a number as its JSON text ("12", "1.5"); true/false
//             as "true"/"false"; null, absence, objects and arrays as nullopt.
//   AsInt     integers as they are, other numbers cut toward zero, both clamped to the
//             int range; a text holding a decimal number (spaces around allowed) the
//             same way; anything else `fallback`.
//   AsFloat   finite numbers, and texts holding one; anything else `fallback`.
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

class JsonNode {
 public:
  // Deepest accepted nesting of arrays and objects ([[1]] is 2 deep).
  static constexpr int kMaxDepth = 64;

  // A null node.
  JsonNode() = default;

  // Parses a whole document. On failure returns a null node and, when `error` is given,
  // sets it to a one-line reason with its position; on success clears it. A valid
  // document "null" also gives a null node: pass `error` to tell them apart.
  // Cost: linear in the text, one allocation per value.
  static JsonNode Parse(std::string_view text, std::string* error = nullptr);

  // Member of an object by key (exact, case-sensitive); null node when absent or when
  // this is no object.
  JsonNode operator[](std::string_view key) const;
  // Element of an array, or the index-th member value of an object in document order;
  // null node when out of range or this is neither.
  JsonNode operator[](std::size_t index) const;

  // True when this is an object that has `key` (even with the value null).
  bool Has(std::string_view key) const;

  bool IsNull() const;  // JSON null, absent, or a failed parse.
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsBool() const;
  bool IsNumber() const;

  // Members of an object or elements of an array; 0 for anything else.
  std::size_t Count() const;
  // An object's keys in document order; empty for anything else.
  std::vector<std::string> Keys() const;
  // An object's members (key, value) in document order; empty for anything else.
  std::vector<std::pair<std::string, JsonNode>> Members() const;

  bool AsBool() const;
  std::optional<std::string> AsString() const;
  int AsInt(int fallback = 0) const;
  float AsFloat(float fallback = 0.0f) const;

 private:
  JsonNode(std::shared_ptr<const nlohmann::ordered_json> root, const nlohmann::ordered_json* value)
      : root_(std::move(root)), value_(value) {}
  JsonNode Child(const nlohmann::ordered_json* value) const { return value ? JsonNode(root_, value) : JsonNode(); }

  std::shared_ptr<const nlohmann::ordered_json> root_;
  const nlohmann::ordered_json* value_ = nullptr;
};

}  // namespace fw
