/*
 * Turns floats and doubles into text by working on decimal characters: Decompose gets the shortest
 * round-trip digits and a power of ten, RoundTo cuts them, and WriteFixed or the exponent branch
 * of GeneralOf lays them out. FixedOf cuts at a decimal place and GeneralOf at a count of
 * significant digits. Both answer NaN, infinity and zero before any rounding. The float overloads
 * keep their own type down to Decompose, since widening to double first would bring in extra
 * digits.
 */
#include "game/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

// Up to 40 decimal digits in place (the shortest form of a double has at most 17,
// and rounding adds one).
class Digits {
 public:
  int size() const { return n_; }
  bool empty() const { return n_ == 0; }
  char& operator[](int i) { return c_[i]; }
  char operator[](int i) const { return c_[i]; }
  const char* begin() const { return c_; }
  const char* end() const { return c_ + n_; }
  char back() const { return c_[n_ - 1]; }
  void push_back(char c) {
    if (n_ < kCapacity) c_[n_++] = c;
  }
  void pop_back() { --n_; }
  void shrink(int n) { n_ = std::min(n_, std::max(n, 0)); }
  void push_front(char c) {
    // A full buffer gives up its last digit, so the shift stays inside c_.
    if (n_ == kCapacity) --n_;
    std::memmove(c_ + 1, c_, static_cast<std::size_t>(n_));
    c_[0] = c;
    ++n_;
  }
  void set_zero() {
    c_[0] = '0';
    n_ = 1;
  }

 private:
  static constexpr int kCapacity = 40;
  char c_[kCapacity] = {};
  int n_ = 0;
};

// A finite number as decimal digits: ±d1.d2d3… × 10^exponent, d1 non-zero unless the
// number is zero (digits "0").
struct Decimal {
  bool negative = false;
  Digits digits;
  int exponent = 0;
};

// The shortest digits that read back as `value` (std::to_chars never looks at the
// locale).
template <class T>
Decimal Decompose(T value) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  Decimal d;
  const char* p = text;
  if (ec != std::errc() || p == end) return d;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  // Collects the digits without the mark: 12.5 arrives as "1.25e+01" and gives digits 125 with
  // exponent 1.
  for (; p != end && *p != 'e'; ++p)
    if (*p != '.') d.digits.push_back(*p);
  if (p != end) {
    const char* from = p + 1;
    if (*from == '+') ++from;  // from_chars reads a minus, not a plus
    std::from_chars(from, static_cast<const char*>(end), d.exponent);
  }
  if (d.digits.empty()) d.digits.set_zero();
  return d;
}

bool IsZero(const Decimal& d) {
  // Also true for an empty list, so a Decimal whose conversion failed counts as zero.
  return std::all_of(d.digits.begin(), d.digits.end(), [](char c) { return c == '0'; });
}

// Keeps the first `count` digits, rounding the magnitude half away from zero.
void RoundTo(Decimal& d, int count) {
  if (count >= d.digits.size()) return;
  // The value is then below a tenth of the last kept place: 0.0009 to two decimals has count -4 +
  // 2 + 1 = -1.
  if (count < 0) {
    d.digits.set_zero();
    d.exponent = 0;
    return;
  }
  // The first dropped digit alone decides. A count of 0 works too: 0.005 to two decimals drops its
  // 5, and the carry below makes it 0.01.
  const bool up = d.digits[count] >= '5';
  d.digits.shrink(count);
  if (up) {
    // The carry runs left through nines: 9.996 to two decimals keeps 999, which becomes 000, then
    // a leading 1 and exponent 1 give 10.00.
    int i = count - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.push_front('1');
      ++d.exponent;
    }
  }
  if (d.digits.empty()) {
    d.digits.set_zero();
    d.exponent = 0;
  }
}

// The digit of place 10^(exponent - index), '0' outside the digits.
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < d.digits.size() ? d.digits[index] : '0';
}

std::string WriteFixed(const Decimal& d, int decimals) {
  std::string out;
  // Tested on the rounded digits, so -0.001 to two decimals gives "0.00".
  if (d.negative && !IsZero(d)) out.push_back('-');
  if (d.exponent < 0) {
    out.push_back('0');
  } else {
    for (int i = 0; i <= d.exponent; ++i) out.push_back(DigitAt(d, i));
  }
  if (decimals > 0) {
    out.push_back('.');
    // With a negative exponent the first indexes fall below zero and read as '0': 0.05 has
    // exponent -2, so place 1 asks for index -1 and place 2 finds the 5.
    for (int place = 1; place <= decimals; ++place) out.push_back(DigitAt(d, d.exponent + place));
  }
  return out;
}

template <class T>
bool NotFinite(T value, std::string& out) {
  if (std::isnan(value)) {
    out = "NaN";
  } else if (std::isinf(value)) {
    out = value < 0 ? "-Infinity" : "Infinity";
  } else {
    return false;
  }
  return true;
}

template <class T>
std::string FixedOf(T value, int decimals) {
  std::string special;
  if (NotFinite(value, special)) return special;
  decimals = std::clamp(decimals, 0, 9);
  Decimal d = Decompose(value);
  if (IsZero(d)) {
    Decimal zero;
    zero.digits.set_zero();
    return WriteFixed(zero, decimals);
  }
  // There are exponent + 1 digits before the mark. For 0.125 and two decimals that keeps -1 + 2 +
  // 1 = 2 digits, and the dropped 5 raises 12 to 13.
  RoundTo(d, d.exponent + decimals + 1);
  return WriteFixed(d, decimals);
}

template <class T>
std::string GeneralOf(T value, int significantDigits) {
  std::string special;
  if (NotFinite(value, special)) return special;
  significantDigits = std::clamp(significantDigits, 1, 17);
  Decimal d = Decompose(value);
  if (IsZero(d)) return "0";
  // Rounding comes before the zero trimming and the exponent test because a carry affects both:
  // 9999999.6 at seven digits becomes 1 with exponent 7 and is written "1e+07".
  RoundTo(d, significantDigits);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (IsZero(d)) return "0";
  if (d.exponent < -4 || d.exponent >= significantDigits) {
    std::string out = d.negative ? "-" : "";
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits.begin() + 1, d.digits.end());
    }
    const int e = std::abs(d.exponent);
    out += d.exponent < 0 ? "e-" : "e+";
    if (e < 10) out.push_back('0');
    out += std::to_string(e);
    return out;
  }
  // Requests just the digits left after the mark: 33.33334 has 7 digits and exponent 1, so 7 - 1 -
  // 1 = 5. For 30 the sum is -1, which becomes 0.
  return WriteFixed(d, std::max(0, d.digits.size() - 1 - d.exponent));
}

}  // namespace

std::string NumberText::Fixed(double value, int decimals) { return FixedOf(value, decimals); }
std::string NumberText::Fixed(float value, int decimals) { return FixedOf(value, decimals); }
std::string NumberText::General(double value, int significantDigits) { return GeneralOf(value, significantDigits); }
std::string NumberText::General(float value, int significantDigits) { return GeneralOf(value, significantDigits); }
