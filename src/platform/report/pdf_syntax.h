#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

// Writing PDF tokens into a byte string without locale or printf: numbers with
// at most three decimals, literal and hexadecimal strings.
namespace platform::report::pdf {

inline void appendInteger(std::string& out, std::int64_t value) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    std::uint64_t v = negative ? std::uint64_t(-value) : std::uint64_t(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) out += '-';
    while (n > 0) out += digits[--n];
}

// A real number rounded to thousandths, trailing zeros dropped ("12.5", "3", "-0.125").
inline void appendNumber(std::string& out, double value) {
    std::int64_t thousandths = std::llround(value * 1000.0);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    appendInteger(out, thousandths / 1000);
    int fraction = int(thousandths % 1000);
    if (fraction == 0) return;
    out += '.';
    int divisor = 100;
    while (fraction != 0) {
        out += char('0' + fraction / divisor);
        fraction %= divisor;
        divisor /= 10;
    }
}

// Bytes as a literal string: parentheses and backslashes escaped.
inline void appendLiteral(std::string& out, std::string_view bytes) {
    out += '(';
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out += c;
    }
    out += ')';
}

// "12 0 R"
inline void appendReference(std::string& out, int number) {
    appendInteger(out, number);
    out += " 0 R";
}

inline void appendHex16(std::string& out, unsigned value) {
    static const char kHex[] = "0123456789ABCDEF";
    out += kHex[(value >> 12) & 15];
    out += kHex[(value >> 8) & 15];
    out += kHex[(value >> 4) & 15];
    out += kHex[value & 15];
}

}  // namespace platform::report::pdf
