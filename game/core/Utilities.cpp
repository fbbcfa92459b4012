#include "game/core/Utilities.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/prefs/Prefs.h"

void Utilities::SetBool(const std::string& key, bool state) { fw::Prefs::SetInt(key, state ? 1 : 0); }

bool Utilities::GetBool(const std::string& key, bool defaultValue) {
  return fw::Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

namespace {

enum class Field { Minutes, Seconds, Fraction };

struct Part {
  Field field;
  int digits;  // minimum digit count
};

struct TimeFormat {
  std::string_view name;
  int scale;  // fraction scale s; 0 when the format has no fraction
  int partCount;
  Part parts[3];
  std::string_view separators[2];  // text between part 0 and 1, and between 1 and 2
};

constexpr TimeFormat kFormats[] = {
    {"00.0", 10, 2, {{Field::Seconds, 2}, {Field::Fraction, 1}}, {":", ""}},
    {"#0.0", 10, 2, {{Field::Seconds, 1}, {Field::Fraction, 1}}, {":", ""}},
    {"00.00", 100, 2, {{Field::Seconds, 2}, {Field::Fraction, 2}}, {":", ""}},
    {"00.000", 1000, 2, {{Field::Seconds, 2}, {Field::Fraction, 3}}, {":", ""}},
    {"#00.000", 1000, 2, {{Field::Seconds, 2}, {Field::Fraction, 3}}, {":", ""}},
    {"#0:00", 0, 2, {{Field::Minutes, 1}, {Field::Seconds, 2}}, {":", ""}},
    {"#00:00", 0, 2, {{Field::Minutes, 2}, {Field::Seconds, 2}}, {":", ""}},
    {"0:00.0", 10, 3, {{Field::Minutes, 1}, {Field::Seconds, 2}, {Field::Fraction, 1}}, {":", "."}},
    {"#0:00.0", 10, 3, {{Field::Minutes, 1}, {Field::Seconds, 2}, {Field::Fraction, 1}}, {":", "."}},
    {"0:00.00", 100, 3, {{Field::Minutes, 1}, {Field::Seconds, 2}, {Field::Fraction, 2}}, {":", "."}},
    {"#0:00.00", 100, 3, {{Field::Minutes, 1}, {Field::Seconds, 2}, {Field::Fraction, 2}}, {":", "."}},
    {"0:00.000", 1000, 3, {{Field::Minutes, 1}, {Field::Seconds, 2}, {Field::Fraction, 3}}, {":", "."}},
    {"#0:00.000", 1000, 3, {{Field::Minutes, 1}, {Field::Seconds, 2}, {Field::Fraction, 3}}, {":", "."}},
};

// A whole-valued float as decimal text with at least `digits` digits; a negative
// value gets a leading minus before the padding.
void AppendWhole(std::string& out, float value, int digits) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  if (value < 0) out += '-';
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 0);
  (void)ec;  // a float's whole part has at most 39 digits
  const int length = static_cast<int>(end - buf);
  if (length < digits) out.append(static_cast<size_t>(digits - length), '0');
  out.append(buf, end);
}

}  // namespace

std::string Utilities::FloatToTime(float toConvert, const std::string& format) {
  const TimeFormat* found = nullptr;
  for (const TimeFormat& f : kFormats) {
    if (f.name == format) {
      found = &f;
      break;
    }
  }
  if (!found) return "error";

  const float t = toConvert;
  const float minutes = std::floor(t / 60.0f);
  const float seconds = std::fmod(std::floor(t), 60.0f);
  float fraction = 0.0f;
  if (found->scale > 0) {
    const float s = static_cast<float>(found->scale);
    fraction = std::floor(std::fmod(t * s, s));
  }

  // Every format's text fits the string's own buffer (15 characters), so the mission
  // timer's label costs no heap memory per frame.
  std::string out;
  for (int i = 0; i < found->partCount; ++i) {
    if (i > 0) out += found->separators[i - 1];
    const Part& part = found->parts[i];
    const float value = part.field == Field::Minutes ? minutes : part.field == Field::Seconds ? seconds : fraction;
    AppendWhole(out, value, part.digits);
  }
  return out;
}
