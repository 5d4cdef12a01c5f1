#include "platform/report/value_format.h"

#include <QDateTime>
#include <QRegularExpression>

#include "platform/report/date_time_format.h"

namespace platform::report {

namespace {

enum class ValueKind { Null, Integer, Real, Date, DateTime, Time, Text, Other };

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
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {  // "1.5e-05" -> "1,5E-5"
        QString mantissa = text.left(e);
        const int exponent = text.mid(e + 1).toInt();
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return text.replace(QLatin1Char('.'), symbols.decimalSeparator);
}

QString textOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// "2024-01-15" or "2024-01-15 08:30[:00[.000]]" as a date-time; invalid otherwise.
QDateTime isoDateTime(const QString& text) {
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?$"));
    const QRegularExpressionMatch m = iso.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     m.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

QString dateTimeDefault(const QDateTime& value, const FormatSymbols& symbols) {
    QString text = formatDateTime(value, symbols.shortDateFormat, symbols);
    if (value.time() != QTime(0, 0)) text += QLatin1Char(' ') + formatDateTime(value, symbols.longTimeFormat, symbols);
    return text;
}

}  // namespace

QString defaultText(const QVariant& value, const FormatSymbols& symbols) {
    switch (kindOf(value)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Integer:
        return value.toString();
    case ValueKind::Real:
        return realText(value.toDouble(), symbols);
    case ValueKind::Date:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), symbols.shortDateFormat, symbols);
    case ValueKind::DateTime:
        return dateTimeDefault(value.toDateTime(), symbols);
    case ValueKind::Time:
        return formatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()), symbols.longTimeFormat, symbols);
    case ValueKind::Text:
        return textOf(value);
    case ValueKind::Other:
        return value.toString();
    }
    return {};
}

ValueFormat::ValueFormat(const QString& pattern)
    : m_pattern(pattern), m_number(pattern.isEmpty() ? nullptr : std::make_shared<NumberFormat>(pattern)) {}

QString ValueFormat::apply(const QVariant& value, const FormatSymbols& symbols) const {
    if (m_pattern.isEmpty()) return defaultText(value, symbols);
    switch (kindOf(value)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Integer:
        return m_number->format(value.toLongLong(), symbols);
    case ValueKind::Real:
        return m_number->format(value.toDouble(), symbols);
    case ValueKind::Date:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), m_pattern, symbols);
    case ValueKind::DateTime:
        return formatDateTime(value.toDateTime(), m_pattern, symbols);
    case ValueKind::Time:
        return formatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()), m_pattern, symbols);
    case ValueKind::Text: {
        const QString text = textOf(value);
        const QDateTime dateTime = isoDateTime(text);
        if (dateTime.isValid()) return formatDateTime(dateTime, m_pattern, symbols);
        bool isNumber = false;
        const double number = text.trimmed().toDouble(&isNumber);
        if (isNumber) return m_number->format(number, symbols);
        return text;
    }
    case ValueKind::Other:
        return value.toString();
    }
    return {};
}

}  // namespace platform::report
