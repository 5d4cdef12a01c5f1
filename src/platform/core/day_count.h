#pragma once
#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The module's date-time value: whole days since 30/12/1899, the fraction is
// the time of day. An empty date reads as a value below zero.
constexpr double kNoDate = -700000.0;

double toDayCount(const QDate& date);
double toDayCount(const QDateTime& dateTime);
// An invalid date for a count that is not a number or lies far outside any
// calendar.
QDate dateFromDayCount(double days);
// The whole seconds since the epoch of a day count, the fraction of a second
// dropped (the value is first taken to the millisecond, so a day fraction that
// binary cannot hold exactly never falls a second short).
std::int64_t wholeSeconds(double days);
// The date and time of day a count names, as a UTC date-time (no local-clock
// gap or fold changes it); read its date() and time(), not a moment in time.
QDateTime dateTimeFromDayCount(double days);

// ISO-8601 text as the embedded database stores it: "YYYY-MM-DD" when the
// value has no time of day, "YYYY-MM-DD HH:MM:SS" otherwise.
std::string toIsoText(double days);
// Parses exactly "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (also with a 'T').
std::optional<double> dayCountFromIso(std::string_view text);

}  // namespace platform
