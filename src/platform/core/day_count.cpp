#include "platform/core/day_count.h"

#include <cmath>

namespace platform {
namespace {
const qint64 kEpochJulian = QDate(1899, 12, 30).toJulianDay();
constexpr double kSecondsPerDay = 86400.0;
// Far beyond any calendar a user meets (about 2.7 million years either way),
// well inside what whole-day arithmetic holds.
constexpr double kLargestDayCount = 1e9;

bool onCalendar(double days) { return std::isfinite(days) && std::fabs(days) <= kLargestDayCount; }

bool allDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}
int number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}
}  // namespace

double toDayCount(const QDate& date) { return double(date.toJulianDay() - kEpochJulian); }

double toDayCount(const QDateTime& dateTime) {
    const QTime t = dateTime.time();
    const int seconds = t.hour() * 3600 + t.minute() * 60 + t.second();
    return toDayCount(dateTime.date()) + (seconds + t.msec() / 1000.0) / kSecondsPerDay;
}

QDate dateFromDayCount(double days) {
    if (!onCalendar(days)) return {};
    return QDate::fromJulianDay(kEpochJulian + qint64(std::floor(days)));
}

std::int64_t wholeSeconds(double days) {
    const std::int64_t msecs = std::llround(days * kSecondsPerDay * 1000.0);
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

QDateTime dateTimeFromDayCount(double days) {
    if (!onCalendar(days)) return {};
    const double whole = std::floor(days);
    const qint64 msecs = std::llround((days - whole) * kSecondsPerDay * 1000.0);
    // A day count names a date and a time as written, in no time zone: built
    // on the local clock, a time that a daylight-saving start skips would move
    // or vanish. UTC has no such gaps, and the date and time read back as given.
    return QDateTime(dateFromDayCount(whole), QTime(0, 0), Qt::UTC).addMSecs(msecs);
}

std::string toIsoText(double days) {
    const QDateTime dt = dateTimeFromDayCount(days);
    const QTime t = dt.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return dt.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

std::optional<double> dayCountFromIso(std::string_view s) {
    if (s.size() != 10 && s.size() != 19) return std::nullopt;
    if (s[4] != '-' || s[7] != '-') return std::nullopt;
    if (!allDigits(s.substr(0, 4)) || !allDigits(s.substr(5, 2)) || !allDigits(s.substr(8, 2))) return std::nullopt;
    const QDate date(number(s.substr(0, 4)), number(s.substr(5, 2)), number(s.substr(8, 2)));
    if (!date.isValid()) return std::nullopt;
    double days = toDayCount(date);
    if (s.size() == 19) {
        if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':') return std::nullopt;
        if (!allDigits(s.substr(11, 2)) || !allDigits(s.substr(14, 2)) || !allDigits(s.substr(17, 2)))
            return std::nullopt;
        const int h = number(s.substr(11, 2)), m = number(s.substr(14, 2)), sec = number(s.substr(17, 2));
        if (h > 23 || m > 59 || sec > 59) return std::nullopt;
        days += (h * 3600 + m * 60 + sec) / kSecondsPerDay;
    }
    return days;
}

}  // namespace platform
