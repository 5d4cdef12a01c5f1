#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/report/format_symbols.h"

namespace platform::report {

// Date-time display patterns such as "DD/MM/YYYY" or "DD/MM/YYYY HH:MM", letters
// in either case:
//   d dd ddd dddd   day, two-digit day, short and long day name; ddddd the short date
//   m mm mmm mmmm   month, or minutes when it follows an hour (HH:MM)
//   yy yyyy         year;  h hh  hour;  n nn  minutes;  s ss  seconds;  z zzz  milliseconds
//   am/pm a/p       12-hour clock with the marker;  c  short date and, when set, the time
//   t tt            short time (hh:nn) and long time (hh:nn:ss)
//   /  :            the date and time separators of FormatSymbols
//   '...' "..."     literal text; any other character is copied
QString formatDateTime(const QDateTime& value, const QString& pattern, const FormatSymbols& symbols);

// A pattern read once, to format many values with it.
class DateTimePattern {
public:
    explicit DateTimePattern(const QString& pattern);
    // Empty for an invalid date; an invalid time counts as midnight.
    QString format(QDate date, QTime time, const FormatSymbols& symbols) const;

private:
    enum class Kind : std::uint8_t {
        Literal,
        DateSeparator,
        TimeSeparator,
        AmPm,
        AP,
        AmPmCapitals,
        Day,
        Day2,
        ShortDayName,
        LongDayName,
        ShortDate,
        Month,
        Month2,
        ShortMonthName,
        LongMonthName,
        Year2,
        Year4,
        Hour,
        Hour2,
        Minute,
        Minute2,
        Second,
        Second2,
        Millisecond,
        Millisecond3,
        ShortTime,
        LongTime,
        DateAndTime,
    };
    struct Part {
        Kind kind;
        QString literal;
    };
    void add(Kind kind) { parts_.push_back({kind, {}}); }

    std::vector<Part> parts_;
    bool twelveHour_ = false;
};
// The same from the date and the time of day themselves, without a time zone
// (nothing asks the system's local-time rules); empty for an invalid date.
QString formatDateTime(QDate date, QTime time, const QString& pattern, const FormatSymbols& symbols);

}  // namespace platform::report
