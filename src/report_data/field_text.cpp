/*
 * Converts a database value by its kind, either to the text a person reads or to the typed
 * QVariant the report engine works on. Both functions treat a date-time without a fraction of a
 * day as a plain date, through one shared test.
 */
#include "report_data/field_text.h"

#include "platform/core/day_count.h"
#include "platform/i18n/format_settings.h"

#include <cmath>

namespace report_data {

using platform::db::ValueKind;

namespace {
// An exact comparison: 45323.0 is a whole day, 45323.25 is not. Midnight cannot be told from a
// date without a time.
bool isWholeDay(double days) { return days == std::floor(days); }
}  // namespace

QString fieldText(const platform::db::Value& v) {
    switch (v.kind()) {
        case ValueKind::Null:
            return {};
        case ValueKind::Integer:
            return QString::number(v.toInt());
        case ValueKind::Float: {
            QString text = QString::fromStdString(platform::db::numberText(v.toDouble()));
            // Only the decimal point is swapped; no thousands separators are added.
            return text.replace(QLatin1Char('.'), platform::i18n::formatSettings().decimalSeparator);
        }
        case ValueKind::Text:
            return QString::fromStdString(v.toString());
        case ValueKind::DateTime: {
            const double days = v.toDateTime().days;
            const QDateTime moment = platform::dateTimeFromDayCount(days);
            QString text = platform::i18n::formatDate(moment.date());
            // The pattern brings its own leading space, so 45323.25 adds " 06:00:00" to the date.
            if (!isWholeDay(days)) text += moment.time().toString(QStringLiteral(" hh:mm:ss"));
            return text;
        }
        case ValueKind::Blob:
            return QStringLiteral("(BLOB)");
    }
    return {};
}

QVariant toVariant(const platform::db::Value& value) {
    switch (value.kind()) {
        case ValueKind::Null:
            return {};
        case ValueKind::Integer:
            return QVariant(qint64(value.toInt()));
        case ValueKind::Float:
            return QVariant(value.toDouble());
        case ValueKind::Text: {
            const std::string_view text = value.textView();
            // The length is passed along, so the view needs no terminator.
            return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
        case ValueKind::DateTime: {
            const double days = value.toDateTime().days;
            if (isWholeDay(days)) return QVariant(platform::dateFromDayCount(days));
            return QVariant(platform::dateTimeFromDayCount(days));
        }
        case ValueKind::Blob: {
            const platform::db::Blob& blob = value.toBlob();
            // QByteArray copies the bytes, so the variant does not depend on the blob's lifetime.
            return QVariant(QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size())));
        }
    }
    return {};
}

}  // namespace report_data
