/*
 * Rounds on decimal text, not in binary arithmetic. The value is written with its significant
 * digits, split into whole and fraction, and rounded by a carry through the digits. For 1.0015 at
 * three decimals the fraction starts "0015": the '5' raises "1001" to "1002", giving "1.002".
 */
#include "platform/core/decimal_rounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

std::string roundedDecimalDigits(long double value, int decimals, int significantDigits) {
    // No decimal stands for these: named as printf names them.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return "inf";
    if (decimals < 0) decimals = 0;
    if (significantDigits < 1) significantDigits = 1;
    value = std::fabs(value);
    std::string whole = "0", fraction;
    if (value != 0) {
        // d.ddd…e±x with the significant digits, independent of the C locale.
        char buffer[80];
        // The precision counts digits after the point, hence one less than the significant digits.
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significantDigits - 1);
        const std::string scientific(buffer, written.ptr);
        const std::size_t e = scientific.find('e');
        std::string digits = scientific.substr(0, e);
        if (digits.size() > 1) digits.erase(1, 1);  // the point after the first digit
        // The exponent plus one is the count of digits before the point. It is zero or negative
        // below 1: 0.05 has exponent -2, so one zero goes ahead of its digits and the fraction
        // starts "05".
        const int wholeCount = std::atoi(scientific.c_str() + e + 1) + 1;
        if (wholeCount <= 0) {
            fraction = std::string(std::size_t(-wholeCount), '0') + digits;
        } else if (std::size_t(wholeCount) >= digits.size()) {
            whole = digits + std::string(std::size_t(wholeCount) - digits.size(), '0');
        } else {
            whole = digits.substr(0, std::size_t(wholeCount));
            fraction = digits.substr(std::size_t(wholeCount));
        }
    }
    // Decided before the resize below cuts off the digit it looks at.
    const bool up = fraction.size() > std::size_t(decimals) && fraction[std::size_t(decimals)] >= '5';
    fraction.resize(std::size_t(decimals), '0');
    std::string all = whole + fraction;
    if (up) {
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        // Nines all the way need a new leading digit: 9.99 at one decimal goes from "99" to "100",
        // read as "10.0".
        if (i == 0) all.insert(all.begin(), '1');
        else ++all[i - 1];
    }
    const std::size_t wholeSize = all.size() - std::size_t(decimals);
    std::string result = all.substr(0, wholeSize);
    const std::size_t firstDigit = result.find_first_not_of('0');
    result.erase(0, std::min(firstDigit, result.size() - 1));  // "0" stays, "007" does not
    if (decimals > 0) result += '.' + all.substr(wholeSize);
    return result;
}

}  // namespace platform
