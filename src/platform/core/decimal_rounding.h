#pragma once
#include <string>

namespace platform {

// Significant digits of the decimal a double stands for: as many as a double
// holds reliably, so that 1.0015 (stored as 1.00149999999999994...) and a sum
// such as 0.1 + 0.2 read as the decimals the database would hold.
inline constexpr int kDoubleDigits = 15;

// |value| with `decimals` decimals, '.' as separator and no sign: the decimal
// `value` stands for (its first `significantDigits` digits, those past them
// read as zeros), rounded half away from zero. Every place that shows a
// number with a fixed count of decimals rounds through this one function:
// 1.0015 gives "1.002", 8.0125 gives "8.013", 2.25 at one decimal "2.3".
// An infinity gives "inf" and a NaN "nan".
std::string roundedDecimalDigits(long double value, int decimals, int significantDigits = kDoubleDigits);

}  // namespace platform
