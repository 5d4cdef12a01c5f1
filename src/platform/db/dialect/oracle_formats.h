#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::db::dialect {

// Date values of the embedded database are ISO-8601 texts, "YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS"; a text that is exactly such a valid date is a date.
struct IsoDateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

std::optional<IsoDateTime> parseIsoDateTime(std::string_view text);
// "YYYY-MM-DD", with " HH:MM:SS" when withTime.
std::string isoText(const IsoDateTime& value, bool withTime);
// A date as the embedded database stores it and compares it: "YYYY-MM-DD"
// at midnight, "YYYY-MM-DD HH:MM:SS" at any other time.
std::string storedText(const IsoDateTime& value);

// The session's date format: a text that is exactly "d/m/yyyy" (one or two
// digits for day and month, four for the year; "dd/mm/yyyy" as the session
// writes it) and a valid date gives "yyyy-mm-dd"; anything else gives nothing.
std::optional<std::string> isoFromSessionDate(std::string_view text);
// A date as the session writes it where no format is named (one-argument
// TO_CHAR, ||, UPPER, LIKE): its date format, "dd/mm/yyyy", which shows no
// time of day.
std::string nlsDateText(const IsoDateTime& value);

// A number as the server writes it without a format: no exponent, no
// trailing zeros, no ".0" for whole numbers, and no zero before the point
// (0.5 -> ".5", -0.25 -> "-.25"). Up to 15 significant digits.
std::string oracleNumberText(double value);
std::string oracleNumberText(std::int64_t value);

// A text read as a number the way the server converts text implicitly
// (blanks around allowed, "1.5", "-.5", "1e3"); nothing when it is not one.
std::optional<double> parseNumberText(std::string_view text);

// A format model that this adapter does not know, or a value that does not
// fit it in a way the server reports as an error.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

// TO_CHAR(number, format) for the number format elements 9, 0, '.', 'D',
// ',', 'G' and the prefix FM. Like the server: one leading position for the
// sign (blank when positive, unless FM), leading zeros blank except where a
// 0 element stands, rounding half away from zero, and '#' filling the whole
// width when the number does not fit. to_char(1, '09') = " 01".
std::string formatNumber(double value, std::string_view format);

// TO_CHAR(date, format) for the date format elements YYYY, YYY, YY, Y,
// RRRR, RR, MM, DD, DDD, HH24, HH12, HH, MI, SS, AM, PM, the prefix FM,
// quoted "text" and the punctuation - / , . ; : and blank.
std::string formatDate(const IsoDateTime& value, std::string_view format);

// TRUNC(date, format): DD/DDD/J the day (the default), MM/MON/MONTH/RM the
// month, YYYY/YEAR/YYY/YY/Y/SYYYY/SYEAR the year, HH/HH12/HH24 the hour, MI
// the minute; in the stored form (storedText).
std::string truncateDate(const IsoDateTime& value, std::string_view format);

// ROUND(date, format), for the formats of truncateDate: from half a unit on
// it rounds up (a day from noon, an hour from 30 minutes, a minute from 30
// seconds, a month from its 16th day, a year from 1 July).
std::string roundDate(const IsoDateTime& value, std::string_view format);

// TRUNC(number, digits): cut (toward zero) after that many decimal digits;
// negative digits cut whole digits too.
double truncateNumber(double value, int digits);
// ROUND(number, digits): the same places, halves away from zero, as the
// decimal of the value's 15 significant digits (ROUND(2.675, 2) is 2.68).
double roundNumber(double value, int digits);

}  // namespace platform::db::dialect
