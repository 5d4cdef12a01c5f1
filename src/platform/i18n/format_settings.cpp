#include "platform/i18n/format_settings.h"

#include <cmath>
#include <string>

namespace platform::i18n {

namespace {
FormatSettings& current() {
    static FormatSettings settings;
    return settings;
}

// Digits of |value| with `decimals` decimals, '.' as separator, no sign.
std::string plainDigits(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // QString::number is independent of the C locale a host may have set.
    return QString::number(std::fabs(value), 'f', decimals).toStdString();
}

bool roundsToZero(const std::string& digits) {
    for (char c : digits)
        if (c >= '1' && c <= '9') return false;
    return true;
}

QString format(double value, int decimals, bool grouped) {
    if (!std::isfinite(value)) return QString::number(value);
    const FormatSettings& fs = current();
    const std::string digits = plainDigits(value, decimals);
    const auto dot = digits.find('.');
    const std::string whole = digits.substr(0, dot);
    QString text;
    if (value < 0 && !roundsToZero(digits)) text += QLatin1Char('-');
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) text += fs.thousandSeparator;
        text += QLatin1Char(whole[i]);
    }
    if (dot != std::string::npos) {
        text += fs.decimalSeparator;
        text += QString::fromLatin1(digits.substr(dot + 1));
    }
    return text;
}
}  // namespace

const FormatSettings& formatSettings() { return current(); }
void setFormatSettings(const FormatSettings& settings) { current() = settings; }

ScopedFormatSettings::ScopedFormatSettings(const FormatSettings& settings) : previous_(current()) {
    current() = settings;
}
ScopedFormatSettings::~ScopedFormatSettings() { current() = previous_; }

QString formatFixed(double value, int decimals) { return format(value, decimals, false); }
QString formatGrouped(double value, int decimals) { return format(value, decimals, true); }

QString qtDatePattern(const QString& moduleFormat) {
    QString pattern = moduleFormat;
    pattern.replace(QLatin1Char('m'), QLatin1Char('M'));
    return pattern;
}

QString formatDate(const QDate& date) {
    return date.toString(qtDatePattern(current().shortDateFormat));
}

std::optional<QDate> parseDate(const QString& text) {
    const QDate date = QDate::fromString(text.trimmed(), qtDatePattern(current().shortDateFormat));
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace platform::i18n
