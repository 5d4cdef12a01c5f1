/*
 * Decides whether a typed text is a number or a date, and gives its value as a double or nullopt.
 * Both readers take their conventions from the module's format settings, the decimal separator for
 * numbers and the short date format for dates. The whole text must fit: anything left over refuses
 * it.
 */
#include "output/text_sniffing.h"

#include "platform/core/day_count.h"
#include "platform/i18n/format_settings.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <array>
#include <cmath>

namespace output {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Positions of day, month and year in a format such as "dd/mm/yyyy".
std::array<int, 3> fieldOrder(const QString& format) {
    // Sorting the first position of each letter gives the field order: "mm/dd/yyyy" finds m at 0,
    // d at 3 and y at 6, so the result is {1, 0, 2}. A format lacking one of the letters falls
    // back to day, month, year.
    const QString lower = format.toLower();
    std::array<std::pair<qsizetype, int>, 3> found{{{lower.indexOf(QLatin1Char('d')), 0},
                                                    {lower.indexOf(QLatin1Char('m')), 1},
                                                    {lower.indexOf(QLatin1Char('y')), 2}}};
    for (auto& f : found)
        if (f.first < 0) return {0, 1, 2};
    std::sort(found.begin(), found.end());
    return {found[0].second, found[1].second, found[2].second};
}

}  // namespace

std::optional<double> readNumber(const QString& text, QChar decimalSeparator) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    QString plain;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) plain += t[i++];
    int digits = 0;
    while (i < n && isDigit(t[i])) plain += t[i++], ++digits;
    if (i < n && t[i] == decimalSeparator) {
        plain += QLatin1Char('.');
        ++i;
        while (i < n && isDigit(t[i])) plain += t[i++], ++digits;
    }
    // Digits on either side of the separator count, so ",5" passes this test while a lone sign or
    // separator does not.
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) plain += t[i++];
        int exponentDigits = 0;
        while (i < n && isDigit(t[i])) plain += t[i++], ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // An exponent too large for a double, as in "1e999", is refused and not returned as infinity.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> readNumber(const QString& text) {
    return readNumber(text, platform::i18n::formatSettings().decimalSeparator);
}

std::optional<double> readDate(const QString& text) {
    // Each date field may have up to four digits here, since which one is the year is known only
    // once the format's order is applied.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*(\\d{1,4})/(\\d{1,4})/(\\d{1,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const std::array<int, 3> order = fieldOrder(platform::i18n::formatSettings().shortDateFormat);
    std::array<QString, 3> parts{};  // day, month, year
    // The k-th captured field goes to the slot its order names: under "mm/dd/yyyy", "03/05/2024"
    // puts "03" in the month and "05" in the day, 5 March 2024.
    for (int k = 0; k < 3; ++k) parts[std::size_t(order[std::size_t(k)])] = m.captured(k + 1);
    if (parts[0].size() > 2 || parts[1].size() > 2 || (parts[2].size() != 2 && parts[2].size() != 4))
        return std::nullopt;
    int year = parts[2].toInt();
    // "49" reads as 2049 and "50" as 1950.
    if (parts[2].size() == 2) year += year < 50 ? 2000 : 1900;
    const QDate date(year, parts[1].toInt(), parts[0].toInt());
    if (!date.isValid()) return std::nullopt;
    double days = platform::toDayCount(date);
    if (m.hasCaptured(4)) {
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid()) return std::nullopt;
        // The time is added as a fraction of a day: 06:00 is 21600000 ms, so 0.25.
        days += time.msecsSinceStartOfDay() / 86400000.0;
    }
    return days;
}

}  // namespace output
