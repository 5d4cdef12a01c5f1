/*
 * Turns a database value into the text a report prints, with or without a format pattern. kindOf()
 * sorts the value's type into a few kinds, and both defaultText() and ValueFormat::apply() choose
 * by kind. Without a pattern, the FormatSymbols settle the date formats and the decimal separator.
 * With one, the value goes to a number format or a date format, and text is examined first to see
 * whether it holds a date or a number.
 */
#include "platform/report/value_format.h"

#include <QDateTime>

#include "platform/report/date_time_format.h"

namespace platform::report {

namespace {

enum class ValueKind { Null, Integer, Real, Date, DateTime, Time, Text, Other };

// Null is settled before the type is looked at, so a null of a numeric or date type prints as
// nothing and not as zero. Types not listed, such as bool, become Other and print through
// QVariant's own conversion, even when there is a pattern.
ValueKind kindOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return ValueKind::Null;
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return ValueKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueKind::Real;
        case QMetaType::QDate:
            return ValueKind::Date;
        case QMetaType::QDateTime:
            return ValueKind::DateTime;
        case QMetaType::QTime:
            return ValueKind::Time;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return ValueKind::Text;
        default:
            return ValueKind::Other;
    }
}

QString realText(double value, const FormatSymbols& symbols) {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3, not
    // 0.30000000000000004.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {  // "1.5e-05" -> "1,5E-5"
        QString mantissa = text.left(e);
        // Reading the exponent as an integer drops its plus sign and leading zeros, so "1e+20"
        // becomes "1E20".
        const int exponent = text.mid(e + 1).toInt();
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return text.replace(QLatin1Char('.'), symbols.decimalSeparator);
}

QString textOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// A date and a time of day, as a database text gives them.
struct DateAndTime {
    QDate date;
    QTime time;
};

// Reads `count` digits at `at`; -1 when one is not a digit.
int digitsAt(QStringView text, qsizetype at, int count) {
    // The caller must have checked that at + count lies within the text, as nothing here does.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "2024-01-15" or "2024-01-15 08:30[:00[.000...]]" ("T" also separates), read
// character by character; an invalid date otherwise.
DateAndTime isoDateTime(QStringView text) {
    text = text.trimmed();
    const qsizetype n = text.size();
    // The length test comes first because the separators and digits are then read by fixed
    // position.
    if (n < 10 || text[4] != u'-' || text[7] != u'-') return {};
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) return {};
    const QDate date(year, month, day);
    if (!date.isValid()) return {};
    if (n == 10) return {date, QTime(0, 0)};
    // Hours and minutes are required together, so a date followed by the hour alone is not
    // accepted.
    if (n < 16 || (text[10] != u' ' && text[10] != u'T') || text[13] != u':') return {};
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2);
    int second = 0, msec = 0;
    qsizetype at = 16;
    if (at < n) {
        // After the minutes comes either the end or full seconds. A zone suffix such as "Z" fits
        // neither here nor after the seconds, so such text is not taken as a date.
        if (n < 19 || text[16] != u':') return {};
        second = digitsAt(text, 17, 2);
        at = 19;
        if (at < n) {
            if (text[at] != u'.' || at + 1 == n) return {};
            for (qsizetype i = at + 1; i < n; ++i) {
                const int digit = digitsAt(text, i, 1);
                if (digit < 0) return {};
                // Digits past the third are dropped without rounding, but they must still be
                // digits: ".1239" gives 123 ms.
                if (i - at <= 3) msec = msec * 10 + digit;
            }
            // Short fractions are scaled up to milliseconds: ".25" is read as 25 with two digits,
            // so one multiplication makes it 250.
            for (qsizetype i = n - at - 1; i < 3; ++i) msec *= 10;
        }
    }
    const QTime time(hour, minute, second, msec);
    // A -1 from digitsAt() is refused here, as are times out of range such as 25:00.
    if (hour < 0 || minute < 0 || second < 0 || !time.isValid()) return {};
    return {date, time};
}

QString dateTimeDefault(QDate date, QTime time, const FormatSymbols& symbols) {
    QString text = formatDateTime(date, time, symbols.shortDateFormat, symbols);
    // Midnight counts as a date without a time, so a DateTime at exactly 00:00 prints its date
    // alone.
    if (time != QTime(0, 0)) text += QLatin1Char(' ') + formatDateTime(date, time, symbols.longTimeFormat, symbols);
    return text;
}

}  // namespace

// Text is passed on as it stands here; only a pattern makes apply() look for dates or numbers in
// it.
QString defaultText(const QVariant& value, const FormatSymbols& symbols) {
    switch (kindOf(value)) {
        case ValueKind::Null:
            return {};
        case ValueKind::Integer:
            return value.toString();
        case ValueKind::Real:
            return realText(value.toDouble(), symbols);
        case ValueKind::Date:
            return formatDateTime(value.toDate(), QTime(0, 0), symbols.shortDateFormat, symbols);
        case ValueKind::DateTime: {
            const QDateTime dateTime = value.toDateTime();
            return dateTimeDefault(dateTime.date(), dateTime.time(), symbols);
        }
        case ValueKind::Time:
            // The formatter takes a date and a time together, so a lone time is given a fixed
            // date.
            return formatDateTime(QDate(1899, 12, 30), value.toTime(), symbols.longTimeFormat, symbols);
        case ValueKind::Text:
            return textOf(value);
        case ValueKind::Other:
            return value.toString();
    }
    return {};
}

// The pattern is prepared both as a number format and as a date format, because the kind of value
// is known only when apply() runs. An empty pattern leaves both pointers null.
ValueFormat::ValueFormat(const QString& pattern)
        : pattern_(pattern),
          number_(pattern.isEmpty() ? nullptr : std::make_shared<NumberFormat>(pattern)),
          date_(pattern.isEmpty() ? nullptr : std::make_shared<DateTimePattern>(pattern)) {}

QString ValueFormat::apply(const QVariant& value, const FormatSymbols& symbols) const {
    // This return must stay ahead of the switch, whose branches use number_ and date_ without
    // checking them.
    if (pattern_.isEmpty()) return defaultText(value, symbols);
    switch (kindOf(value)) {
        case ValueKind::Null:
            return {};
        case ValueKind::Integer:
            return number_->format(value.toLongLong(), symbols);
        case ValueKind::Real:
            return number_->format(value.toDouble(), symbols);
        case ValueKind::Date:
            return date_->format(value.toDate(), QTime(0, 0), symbols);
        case ValueKind::DateTime: {
            const QDateTime dateTime = value.toDateTime();
            return date_->format(dateTime.date(), dateTime.time(), symbols);
        }
        case ValueKind::Time:
            return date_->format(QDate(1899, 12, 30), value.toTime(), symbols);
        case ValueKind::Text: {
            const QString text = textOf(value);
            const DateAndTime dateTime = isoDateTime(text);
            if (dateTime.date.isValid()) return date_->format(dateTime.date, dateTime.time, symbols);
            bool isNumber = false;
            const double number = text.trimmed().toDouble(&isNumber);
            if (isNumber) return number_->format(number, symbols);
            // Text that is neither keeps its outer spaces, since only the attempts to read it were
            // trimmed.
            return text;
        }
        case ValueKind::Other:
            return value.toString();
    }
    return {};
}

}  // namespace platform::report
