#pragma once
// Small helpers on the settings store, and the seconds-to-text formatter.
#include <string>

class Utilities {
 public:
  Utilities() = delete;

  // Stores the int 1 for true, 0 for false under `key`.
  static void SetBool(const std::string& key, bool state);
  // Reads the int under `key` (default 1 for true, 0 for false); true exactly when
  // the value read is 1, so a stored 2 reads false.
  static bool GetBool(const std::string& key, bool defaultValue);

  // Seconds to text by one of thirteen format names:
  //   "00.0" "#0.0" "00.00" "00.000" "#00.000"        seconds:fraction (seconds wrap at 60)
  //   "#0:00" "#00:00"                                minutes:seconds
  //   "0:00.0" "#0:00.0" "0:00.00" "#0:00.00"
  //   "0:00.000" "#0:00.000"                          minutes:seconds.fraction
  // minutes = floor(t / 60), seconds = floor(t) mod 60, fraction = floor((t * s) mod s)
  // with s = 10, 100 or 1000 by the number of fraction digits; mod keeps the sign of
  // the dividend, and a negative field is written with a leading minus before its
  // zero-padded digits. Any other format gives "error".
  // Example: FloatToTime(65.25f, "0:00.00") == "1:05.25".
  static std::string FloatToTime(float toConvert, const std::string& format);
};
