/*
 * Reads JSON text into a shared nlohmann document and hands out small nodes that point into it.
 * Parse is where library exceptions are caught and turned into an error text; the readers check
 * the kind of a value before fetching it, so a mismatch gives a default instead of a throw. Each
 * child node carries the same shared root, which keeps its raw value pointer valid. The number
 * readers share the parsing and clamping helpers at the top.
 */
#include "packages/json_node/JsonNode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <nlohmann/json.hpp>

namespace fw {
namespace {

using Json = nlohmann::ordered_json;

// Returns a view into the caller's text, so it lives no longer than that text. A text of nothing
// but spaces becomes empty.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Only `a` is folded to lower case, so `lowerWord` must already be lower case. The folding covers
// A to Z and does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view lowerWord) {
  if (a.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// The limits are tested before the cast because converting an out-of-range double to int is
// undefined. NaN passes both tests, so callers must rule it out first.
int ClampToInt(double v) {
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);  // Cuts toward zero.
}

template <typename T>
int ClampIntegerToInt(T v) {
  if (v > static_cast<T>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  // The lower limit is tested for signed types only: cast to an unsigned type, the smallest int
  // would turn into a huge positive number and the comparison would be meaningless.
  if constexpr (std::is_signed_v<T>) {
    if (v < static_cast<T>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  }
  return static_cast<int>(v);
}

// A whole (trimmed) text as a number; false when it is not one.
bool ParseInteger(std::string_view s, std::int64_t* out) {
  s = Trim(s);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The end check refuses a partly numeric text: for "12px" the conversion succeeds but stops at
  // "p".
  return ec == std::errc() && end == s.data() + s.size();
}

// Takes forms that ParseInteger refuses, such as "1.5" or "1e3". from_chars also accepts "inf" and
// "nan", which the isfinite test turns away.
bool ParseReal(std::string_view s, double* out) {
  s = Trim(s);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

// The parser's message as one short line of printable ASCII (it quotes the offending
// input, which may be long or not text at all).
std::string CleanMessage(std::string_view what) {
  // Drops the library's "[json.exception.parse_error.101] " tag.
  if (!what.empty() && what.front() == '[') {
    const size_t close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  constexpr size_t kMaxLength = 200;
  std::string out = "JSON ";
  for (char c : what.substr(0, kMaxLength)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (what.size() > kMaxLength) out += "...";
  return out;
}

// Keeps what the parser builds no deeper than JsonNode::kMaxDepth; reports when it cut.
struct DepthGuard {
  bool tooDeep = false;
  bool operator()(int depth, Json::parse_event_t event, Json&) {
    // Only the start events matter, since a container is refused before anything inside it is
    // built. The outermost one arrives with depth 0, so the 64th nested container sees 63 and
    // passes, and the 65th sees 64 and is cut.
    if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
      // `depth` counts the containers already open around this one.
      if (depth >= JsonNode::kMaxDepth) {
        tooDeep = true;
        // Returning false makes the parser drop this container and read on; it does not stop the
        // parse. The flag is what tells Parse that something is missing.
        return false;
      }
    }
    return true;
  }
};

}  // namespace

JsonNode JsonNode::Parse(std::string_view text, std::string* error) {
  if (error) error->clear();
  auto root = std::make_shared<Json>();
  DepthGuard guard;
  try {
    *root = Json::parse(text.begin(), text.end(),
                        [&guard](int depth, Json::parse_event_t event, Json& value) { return guard(depth, event, value); });
  } catch (const Json::exception& e) {
    if (error) *error = CleanMessage(e.what());
    return JsonNode();
  }
  // Parsing ends normally even when the guard has cut something, so the incomplete document must
  // be refused here.
  if (guard.tooDeep) {
    if (error) *error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return JsonNode();
  }
  // Taken before the move: within one call the arguments have no fixed order, and root could
  // already be empty when get() runs.
  const Json* top = root.get();
  return JsonNode(std::move(root), top);
}

// A linear search, as ordered_json keeps its members in a vector; a caller that needs many keys of
// a large object is better served by one pass over Members().
JsonNode JsonNode::operator[](std::string_view key) const {
  if (!IsObject()) return JsonNode();
  const Json* found = nullptr;
  for (const auto& member : value_->get_ref<const Json::object_t&>()) {
    if (member.first == key) {
      found = &member.second;
      break;
    }
  }
  return Child(found);
}

JsonNode JsonNode::operator[](std::size_t index) const {
  if (IsArray()) {
    const auto& array = value_->get_ref<const Json::array_t&>();
    return index < array.size() ? Child(&array[index]) : JsonNode();
  }
  if (IsObject()) {
    const auto& object = value_->get_ref<const Json::object_t&>();
    // The member vector gives random access, so the iterator can jump straight to the position
    // once the range check has passed.
    return index < object.size() ? Child(&(object.begin() + static_cast<std::ptrdiff_t>(index))->second) : JsonNode();
  }
  return JsonNode();
}

bool JsonNode::Has(std::string_view key) const {
  if (!IsObject()) return false;
  for (const auto& member : value_->get_ref<const Json::object_t&>()) {
    if (member.first == key) return true;
  }
  return false;
}

bool JsonNode::IsNull() const { return value_ == nullptr || value_->is_null(); }
bool JsonNode::IsObject() const { return value_ != nullptr && value_->is_object(); }
bool JsonNode::IsArray() const { return value_ != nullptr && value_->is_array(); }
bool JsonNode::IsString() const { return value_ != nullptr && value_->is_string(); }
bool JsonNode::IsBool() const { return value_ != nullptr && value_->is_boolean(); }
bool JsonNode::IsNumber() const { return value_ != nullptr && value_->is_number(); }

std::size_t JsonNode::Count() const {
  // The kind is checked first because the library's size() gives 1 for a text, number or boolean.
  if (IsObject() || IsArray()) return value_->size();
  return 0;
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  const auto& object = value_->get_ref<const Json::object_t&>();
  keys.reserve(object.size());
  for (const auto& member : object) keys.push_back(member.first);
  return keys;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
  std::vector<std::pair<std::string, JsonNode>> members;
  if (!IsObject()) return members;
  const auto& object = value_->get_ref<const Json::object_t&>();
  members.reserve(object.size());
  // Each value goes through Child and so shares the document; the list stays usable after this
  // node is gone.
  for (const auto& member : object) members.emplace_back(member.first, Child(&member.second));
  return members;
}

bool JsonNode::AsBool() const {
  if (value_ == nullptr) return false;
  if (value_->is_boolean()) return value_->get<bool>();
  if (value_->is_number()) return true;
  if (value_->is_string()) {
    const std::string& text = value_->get_ref<const std::string&>();
    // Tested before trimming, so "" reads false while "  " trims to an empty word, matches neither
    // literal and reads true.
    if (text.empty()) return false;
    const std::string_view word = Trim(text);
    if (EqualsNoCase(word, "true")) return true;
    if (EqualsNoCase(word, "false")) return false;
    return true;
  }
  return false;
}

std::optional<std::string> JsonNode::AsString() const {
  if (value_ == nullptr) return std::nullopt;
  switch (value_->type()) {
    case Json::value_t::string: return value_->get<std::string>();
    case Json::value_t::boolean: return std::string(value_->get<bool>() ? "true" : "false");
    case Json::value_t::number_integer: return std::to_string(value_->get<std::int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(value_->get<std::uint64_t>());
    // dump() writes 1.5 as "1.5", where std::to_string would give "1.500000".
    case Json::value_t::number_float: return value_->dump();
    default: return std::nullopt;
  }
}

// The parser stores whole numbers as signed or unsigned 64-bit values, so both kinds are clamped:
// 3000000000 reads as 2147483647.
int JsonNode::AsInt(int fallback) const {
  if (value_ == nullptr) return fallback;
  switch (value_->type()) {
    case Json::value_t::number_integer: return ClampIntegerToInt(value_->get<std::int64_t>());
    case Json::value_t::number_unsigned: return ClampIntegerToInt(value_->get<std::uint64_t>());
    case Json::value_t::number_float: {
      const double v = value_->get<double>();
      return std::isfinite(v) ? ClampToInt(v) : fallback;
    }
    case Json::value_t::string: {
      const std::string& text = value_->get_ref<const std::string&>();
      std::int64_t whole = 0;
      // Whole numbers are tried first, then reals: "42" ends here, "-7.9" fails here and is cut to
      // -7 below. A text too long for 64 bits also fails here, then is read as a real and clamped.
      if (ParseInteger(text, &whole)) return ClampIntegerToInt(whole);
      double real = 0;
      if (ParseReal(text, &real)) return ClampToInt(real);
      return fallback;
    }
    default: return fallback;
  }
}

float JsonNode::AsFloat(float fallback) const {
  if (value_ == nullptr) return fallback;
  double v = 0;
  if (value_->is_number()) {
    v = value_->get<double>();
  } else if (value_->is_string()) {
    if (!ParseReal(value_->get_ref<const std::string&>(), &v)) return fallback;
  } else {
    return fallback;
  }
  const float f = static_cast<float>(v);
  // Checked again after narrowing: 1e39 is finite as a double but beyond the range of float, and
  // gives the fallback.
  return std::isfinite(f) ? f : fallback;
}

}  // namespace fw
