/*
 * Turns the campaign's episode list into JSON text and back, and lays stored progress over the
 * built-in campaign. Writing appends the text piece by piece, while reading runs a parser whose
 * events fill the episodes in place. In the reader, each key picks a slot, the next value fills or
 * skips it, and the state then returns to the keys of the same object. The writer also emits two
 * derived values per episode, which the reader skips like any unknown key. Merging works on two
 * finished lists and matches them by position.
 */
#include "game/core/GStateSerializer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Writing ----------------------------------------------------------------------------

template <class Int>
void AppendInt(std::string& out, Int value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;  // 24 characters hold any 64-bit integer
  // to_chars writes no terminating zero, so the text is bounded by the end pointer it returned.
  out.append(buf, end);
}

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// Shortest round-trip text of a float, with ".0" added to whole numbers.
void AppendFloat(std::string& out, float value) {
  char buf[48];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;  // 48 characters hold any float in shortest form
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  out += text;
  // An exponent counts as a mark too: 0.5 and 1e-05 stay as they are, while 1 becomes 1.0. Text
  // for infinity or NaN gets no suffix.
  const bool hasMark = text.find_first_of(".eE") != std::string_view::npos ||
                       text.find("inf") != std::string_view::npos || text.find("nan") != std::string_view::npos;
  if (!hasMark) out += ".0";
}

// The JSON library adds the quotes and escapes the characters that need it.
void AppendString(std::string& out, const std::string& value) { out += Json(value).dump(); }

// Reading ----------------------------------------------------------------------------

// Builds the episode list straight from the parser's events, without a document
// tree. Nesting: root array > episode objects > "levels" arrays > level objects;
// values of ignored keys are skipped at any depth. The first problem stops the
// parse and is kept in `error`.
class GStateReader final : public nlohmann::json_sax<Json> {
 public:
  // Episodes and levels are appended when their object opens, so after a failed parse this may
  // hold a partly filled list.
  std::vector<Episode> episodes;
  std::string error;

  bool null() override { return Scalar("null"); }
  bool boolean(bool v) override {
    // A boolean that has no field waiting for it goes to Scalar, which decides between skipping it
    // and failing.
    if (skipDepth_ > 0 || (state_ != State::EpisodeValue && state_ != State::LevelValue)) return Scalar("boolean");
    if (slot_.kind != Kind::Bool) return Scalar("boolean");
    *slot_.flag = v;
    return Done();
  }
  // The cast wraps for negative numbers, but Integer uses the magnitude only when the negative
  // flag is false.
  bool number_integer(number_integer_t v) override { return Integer(v < 0, static_cast<uint64_t>(v), v); }
  bool number_unsigned(number_unsigned_t v) override { return Integer(false, v, 0); }
  // A number with a fraction or exponent is refused for every known key, even 3.0 for an int
  // field; under an ignored key it is skipped.
  bool number_float(number_float_t, const string_t&) override { return Scalar("number"); }
  bool string(string_t&) override { return Scalar("string"); }
  bool binary(binary_t&) override { return Scalar("binary"); }

  bool start_object(std::size_t) override {
    // Inside an ignored value only the nesting is counted; the state stays at the value until the
    // outermost bracket closes.
    if (skipDepth_ > 0) return ++skipDepth_, true;
    switch (state_) {
      case State::InEpisodes:
        // Fields start at their defaults, so a key absent from the text leaves its default in
        // place.
        episodes.emplace_back();
        state_ = State::EpisodeKey;
        return true;
      case State::InLevels:
        episodes.back().levels.emplace_back();
        state_ = State::LevelKey;
        return true;
      case State::EpisodeValue:
      case State::LevelValue:
        if (slot_.kind == Kind::Skip) return ++skipDepth_, true;
        return Fail("object");
      default:
        return Fail("object");
    }
  }
  bool end_object() override {
    if (skipDepth_ > 0) return EndSkipped();
    // Closing a level returns to its list, closing an episode returns to the root list.
    state_ = state_ == State::LevelKey ? State::InLevels : State::InEpisodes;
    return true;
  }
  bool start_array(std::size_t) override {
    if (skipDepth_ > 0) return ++skipDepth_, true;
    switch (state_) {
      case State::Root:
        state_ = State::InEpisodes;
        return true;
      case State::EpisodeValue:
        if (slot_.kind == Kind::Levels) {
          state_ = State::InLevels;
          return true;
        }
        if (slot_.kind == Kind::Skip) return ++skipDepth_, true;
        return Fail("array");
      case State::LevelValue:
        if (slot_.kind == Kind::Skip) return ++skipDepth_, true;
        return Fail("array");
      default:
        return Fail("array");
    }
  }
  bool end_array() override {
    if (skipDepth_ > 0) return EndSkipped();
    if (state_ == State::InLevels) {
      // The levels array is itself the value of an episode key, so its end leads back to that
      // episode's keys.
      state_ = State::EpisodeKey;
    } else {
      state_ = State::Finished;
    }
    return true;
  }
  bool key(string_t& k) override {
    if (skipDepth_ > 0) return true;
    // Kept only for the path in error messages.
    key_ = k;
    if (state_ == State::EpisodeKey) {
      Episode& e = episodes.back();
      // The slot points into the newest list element. That is sound because the value follows its
      // key at once, before any append could move the elements. A repeated plain key overwrites
      // the earlier value.
      slot_ = k == "Id"              ? Slot::Int(&e.Id)
              : k == "unlockEpisode" ? Slot::Int(&e.unlockEpisode)
              : k == "unlockLevel"   ? Slot::Int(&e.unlockLevel)
              : k == "isUnlocked"    ? Slot::Bool(&e.isUnlocked)
              : k == "currentLevel"  ? Slot::Int(&e.currentLevel)
              : k == "levels"        ? Slot{Kind::Levels}
                                     : Slot{Kind::Skip};
      if (slot_.kind == Kind::Levels) e.levels.clear();  // a repeated key replaces the list
      state_ = State::EpisodeValue;
    } else {
      Level& l = episodes.back().levels.back();
      slot_ = k == "Id"                ? Slot::Int(&l.Id)
              : k == "levelTarget"     ? Slot::Int(&l.levelTarget)
              : k == "levelSceneIndex" ? Slot::Int(&l.levelSceneIndex)
              : k == "isUnlocked"      ? Slot::Bool(&l.isUnlocked)
              : k == "isCompleted"     ? Slot::Bool(&l.isCompleted)
              : k == "time"            ? Slot::Int64(&l.time)
                                       : Slot{Kind::Skip};
      state_ = State::LevelValue;
    }
    return true;
  }
  // Called by the parser for broken syntax. A false returned by one of the other handlers stops
  // the parse without coming here, so the message set by Fail survives.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // what() starts with the library's own tag in brackets; keep the description.
    std::string_view what = ex.what();
    const size_t tagEnd = what.find("] ");
    if (tagEnd != std::string_view::npos) what.remove_prefix(tagEnd + 2);
    error = "not valid JSON: " + std::string(what);
    return false;
  }

 private:
  // The Key states wait for a key or the end of the object, the Value states for the value of the
  // key just read, and the In states for the next element or the end of the array.
  enum class State { Root, InEpisodes, EpisodeKey, EpisodeValue, InLevels, LevelKey, LevelValue, Finished };
  enum class Kind { Int, Int64, Bool, Levels, Skip };
  // Where the next value goes. Only the pointer matching the kind is set; Levels and Skip carry
  // none.
  struct Slot {
    Kind kind = Kind::Skip;
    int* i = nullptr;
    int64_t* i64 = nullptr;
    bool* flag = nullptr;
    static Slot Int(int* p) { return {Kind::Int, p, nullptr, nullptr}; }
    static Slot Int64(int64_t* p) { return {Kind::Int64, nullptr, p, nullptr}; }
    static Slot Bool(bool* p) { return {Kind::Bool, nullptr, nullptr, p}; }
  };

  State state_ = State::Root;
  Slot slot_;
  std::string key_;
  int skipDepth_ = 0;  // > 0 while inside a skipped object or array

  // A value just finished: back to the keys of its object.
  bool Done() {
    state_ = state_ == State::LevelValue ? State::LevelKey : State::EpisodeKey;
    return true;
  }
  bool EndSkipped() {
    // For an ignored value [{}] the depth goes 1, 2, 1, 0, and only the final 0 finishes the
    // value.
    if (--skipDepth_ == 0) return Done();
    return true;
  }

  // Handles values that fit no slot: swallowed inside or as an ignored value, otherwise reported
  // as a type error.
  bool Scalar(const char* type) {
    if (skipDepth_ > 0) return true;
    if ((state_ == State::EpisodeValue || state_ == State::LevelValue) && slot_.kind == Kind::Skip) return Done();
    return Fail(type);
  }

  // Takes the number in two forms: value is valid when negative is true, magnitude when it is
  // false. This covers unsigned numbers too large for int64_t, which can then be reported with
  // their exact digits.
  bool Integer(bool negative, uint64_t magnitude, int64_t value) {
    if (skipDepth_ > 0 || (state_ != State::EpisodeValue && state_ != State::LevelValue)) return Scalar("number");
    if (slot_.kind != Kind::Int && slot_.kind != Kind::Int64) return Scalar("number");
    auto outOfRange = [&] {
      return Fail("", "integer out of range: " + (negative ? std::to_string(value) : std::to_string(magnitude)));
    };
    if (slot_.kind == Kind::Int64) {
      // Negative values already arrive as int64_t, so only the upper end needs a check.
      if (!negative && magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return outOfRange();
      *slot_.i64 = negative ? value : static_cast<int64_t>(magnitude);
    } else {
      // Limits are inclusive: with a 32-bit int, 2147483647 and -2147483648 fit, while 2147483648
      // is refused instead of being cut down.
      const bool fits = negative ? value >= std::numeric_limits<int>::min()
                                 : magnitude <= static_cast<uint64_t>(std::numeric_limits<int>::max());
      if (!fits) return outOfRange();
      *slot_.i = negative ? static_cast<int>(value) : static_cast<int>(magnitude);
    }
    return Done();
  }

  // Where the parser stands, as "[1].levels[0].time".
  std::string Path() const {
    if (state_ == State::Root || state_ == State::Finished) return "";
    // The refused element was never appended, so the list size is its index. For a 5 after one
    // good episode the path is [1].
    if (state_ == State::InEpisodes) return "[" + std::to_string(episodes.size()) + "]";
    const std::string path = "[" + std::to_string(episodes.size() - 1) + "]";
    if (state_ == State::EpisodeValue) return path + "." + key_;
    // Same rule as for episodes: the size is the index of the refused element. Within a level's
    // value the level already exists, hence the size minus one below.
    if (state_ == State::InLevels) return path + ".levels[" + std::to_string(episodes.back().levels.size()) + "]";
    if (state_ == State::LevelValue)
      return path + ".levels[" + std::to_string(episodes.back().levels.size() - 1) + "]." + key_;
    return path;
  }

  // `type`: the JSON type found where something else was expected.
  bool Fail(const char* type, std::string message = "") {
    // A caller's own message is used as it is; otherwise one is built from what the current state
    // and slot accept.
    if (message.empty()) {
      std::string expected;
      switch (state_) {
        case State::Root: expected = "an array of episodes"; break;
        case State::InEpisodes: expected = "an episode object"; break;
        case State::InLevels: expected = "a level object"; break;
        case State::EpisodeValue:
        case State::LevelValue:
          expected = slot_.kind == Kind::Bool     ? "true or false"
                     : slot_.kind == Kind::Levels ? "an array of levels"
                                                  : "an integer";
          break;
        default: expected = "nothing more"; break;
      }
      message = "expected " + expected + ", got " + type;
    }
    const std::string path = Path();
    error = path.empty() ? message : path + ": " + message;
    // Returning false from a handler makes the parser stop, so callers pass this result straight
    // on.
    return false;
  }
};

}  // namespace

// Keys come out in a fixed order without whitespace, and an empty list gives [].
std::string GStateSerializer::Write(const std::vector<Episode>& episodes) {
  std::string out;
  size_t levelCount = 0;
  for (const Episode& e : episodes) levelCount += e.levels.size();
  // A size estimate to limit reallocations; the string still grows if the text is longer.
  out.reserve(2 + episodes.size() * 200 + levelCount * 100);

  out += '[';
  for (size_t i = 0; i < episodes.size(); ++i) {
    const Episode& e = episodes[i];
    if (i > 0) out += ',';
    out += "{\"Id\":";
    AppendInt(out, e.Id);
    out += ",\"unlockEpisode\":";
    AppendInt(out, e.unlockEpisode);
    out += ",\"unlockLevel\":";
    AppendInt(out, e.unlockLevel);
    out += ",\"isUnlocked\":";
    AppendBool(out, e.isUnlocked);
    out += ",\"currentLevel\":";
    AppendInt(out, e.currentLevel);
    out += ",\"levels\":[";
    for (size_t j = 0; j < e.levels.size(); ++j) {
      const Level& l = e.levels[j];
      if (j > 0) out += ',';
      out += "{\"Id\":";
      AppendInt(out, l.Id);
      out += ",\"levelTarget\":";
      AppendInt(out, l.levelTarget);
      out += ",\"levelSceneIndex\":";
      AppendInt(out, l.levelSceneIndex);
      out += ",\"isUnlocked\":";
      AppendBool(out, l.isUnlocked);
      out += ",\"isCompleted\":";
      AppendBool(out, l.isCompleted);
      out += ",\"time\":";
      AppendInt(out, l.time);
      out += '}';
    }
    // Derived from the fields at the time of writing, so reading loses nothing by ignoring these
    // two keys.
    out += "],\"UnLockInfoString\":";
    AppendString(out, e.UnLockInfoString());
    out += ",\"PercentageCompleted\":";
    AppendFloat(out, e.PercentageCompleted());
    out += '}';
  }
  out += ']';
  return out;
}

// Replaces the output list only after the whole text has parsed; on failure it is left untouched
// and the error is set. Success does not clear an earlier error text, so rely on the return value.
bool GStateSerializer::Read(std::string_view text, std::vector<Episode>& out, std::string& error) {
  try {
    GStateReader reader;
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) {
      error = reader.error.empty() ? "not valid JSON" : reader.error;
      return false;
    }
    out = std::move(reader.episodes);
    return true;
  } catch (const std::exception& e) {
    error = std::string("cannot read: ") + e.what();
  }
  return false;
}

// Pairs episodes and levels by position, not by Id, and keeps only positions present in both
// lists: 3 built-in and 2 stored episodes give 2.
std::vector<Episode> GStateSerializer::Merge(const std::vector<Episode>& builtIn, const std::vector<Episode>& stored) {
  const size_t episodeCount = std::min(builtIn.size(), stored.size());
  std::vector<Episode> merged;
  merged.reserve(episodeCount);
  for (size_t i = 0; i < episodeCount; ++i) {
    const Episode& base = builtIn[i];
    const Episode& saved = stored[i];
    Episode e;
    e.Id = base.Id;
    e.unlockEpisode = base.unlockEpisode;
    e.unlockLevel = base.unlockLevel;
    e.isUnlocked = saved.isUnlocked;

    const size_t levelCount = std::min(base.levels.size(), saved.levels.size());
    e.levels.reserve(levelCount);
    for (size_t j = 0; j < levelCount; ++j) {
      const Level& baseLevel = base.levels[j];
      Level l;
      l.Id = baseLevel.Id;
      l.levelTarget = baseLevel.levelTarget;
      l.levelSceneIndex = baseLevel.levelSceneIndex;
      // Time comes from the built-in level; the stored one is ignored. Only the two flags below
      // are taken from the saved level.
      l.time = baseLevel.time;
      l.isUnlocked = saved.levels[j].isUnlocked;
      l.isCompleted = saved.levels[j].isCompleted;
      e.levels.push_back(l);
    }

    // An empty level list uses 0 rather than -1, because clamp requires its lower bound not to
    // exceed the upper.
    const int last = levelCount == 0 ? 0 : static_cast<int>(levelCount) - 1;
    // Keeps the stored position inside the merged list: with 3 levels, 7 becomes 2 and -1 becomes
    // 0.
    e.currentLevel = std::clamp(saved.currentLevel, 0, last);
    merged.push_back(std::move(e));
  }
  return merged;
}
