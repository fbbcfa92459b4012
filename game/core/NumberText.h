#pragma once
// NumberText: numbers written for the player to read (labels of the menus and the
// result screen), the same on every device.
//
//   NumberText::Fixed(0.125f, 2)    == "0.13"      ("0.00": halves away from zero)
//   NumberText::General(33.333336f) == "33.33334"  (at most seven significant digits)
//
// Rounding works on the shortest decimal form that reads back as the same number
// (0.125f is "0.125", 2.675f is "2.675"), so a value that shows as an exact half on a
// slider rounds as the player expects: halves go away from zero. The decimal mark is
// always "." whatever the process locale. A result that rounds to zero has no minus
// sign; not-a-number reads "NaN" and infinities "Infinity" / "-Infinity".
// Pure functions, any thread.
#include <string>

class NumberText {
 public:
  NumberText() = delete;

  // `decimals` digits after the mark (0 gives no mark), like the format "0.00".
  // `decimals` is clamped to 0..9.
  static std::string Fixed(double value, int decimals);
  static std::string Fixed(float value, int decimals);

  // At most `significantDigits` significant digits (clamped to 1..17), trailing zeros
  // and a bare mark dropped: "30", "33.33334", "0.5". Magnitudes below 1e-4, or of
  // 10^significantDigits and more, are written with an exponent: "1.5e-05", "1e+07".
  static std::string General(double value, int significantDigits = 7);
  static std::string General(float value, int significantDigits = 7);
};
