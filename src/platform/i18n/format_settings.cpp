#include "platform/i18n/format_settings.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace platform::i18n {

namespace {
FormatSettings& current() {
    static FormatSettings settings;
    return settings;
}

std::map<const void*, FormatSettings>& privateSettings() {
    static std::map<const void*, FormatSettings> settings;
    return settings;
}

// Significant digits a formatted number keeps; the digits past them read as
// zeros. The module's numbers are extended-precision values written this way.
constexpr int kSignificantDigits = 20;

std::string chars(long double value, std::chars_format format, int precision) {
    char buffer[64];  // enough: fixed notation is asked for at most 20 digits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// Digits of |value| with `decimals` decimals, '.' as separator, no sign, at
// most kSignificantDigits of them significant.
std::string plainDigits(long double value, int decimals) {
    if (decimals < 0) decimals = 0;
    value = std::fabs(value);
    // std::to_chars is independent of the C locale a host may have set.
    const std::string scientific = chars(value, std::chars_format::scientific, kSignificantDigits - 1);
    const int wholeDigits = std::stoi(scientific.substr(scientific.find('e') + 1)) + 1;
    if (value == 0 || wholeDigits + decimals <= kSignificantDigits)
        return chars(value, std::chars_format::fixed, decimals);
    std::string significant = scientific.substr(0, scientific.find('e'));
    significant.erase(1, 1);  // the point after the first digit
    std::string whole, fraction;
    if (wholeDigits >= kSignificantDigits) {
        whole = significant + std::string(std::size_t(wholeDigits - kSignificantDigits), '0');
    } else if (wholeDigits > 0) {
        whole = significant.substr(0, std::size_t(wholeDigits));
        fraction = significant.substr(std::size_t(wholeDigits));
    } else {
        whole = "0";
        fraction = std::string(std::size_t(-wholeDigits), '0') + significant;
    }
    fraction.resize(std::size_t(decimals), '0');
    return decimals > 0 ? whole + '.' + fraction : whole;
}

bool roundsToZero(const std::string& digits) {
    for (char c : digits)
        if (c >= '1' && c <= '9') return false;
    return true;
}

QString format(long double value, int decimals, bool grouped, const FormatSettings& fs) {
    if (!std::isfinite(value)) return QString::number(double(value));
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

namespace detail {
const FormatSettings& formatSettingsFor(const void* scope) {
    const auto own = privateSettings().find(scope);
    return own == privateSettings().end() ? current() : own->second;
}
void setPrivateFormatSettingsFor(const void* scope, const FormatSettings& settings) {
    privateSettings()[scope] = settings;
}
}  // namespace detail

void setFormatSettings(const FormatSettings& settings) { current() = settings; }

ScopedFormatSettings::ScopedFormatSettings(const FormatSettings& settings) : previous_(current()) {
    current() = settings;
}
ScopedFormatSettings::~ScopedFormatSettings() { current() = previous_; }

QString formatFixed(long double value, int decimals, const FormatSettings& settings) {
    return format(value, decimals, false, settings);
}
QString formatGrouped(long double value, int decimals, const FormatSettings& settings) {
    return format(value, decimals, true, settings);
}

QString qtDatePattern(const QString& moduleFormat) {
    QString pattern = moduleFormat;
    pattern.replace(QLatin1Char('m'), QLatin1Char('M'));
    return pattern;
}

QString formatDate(const QDate& date, const FormatSettings& settings) {
    return date.toString(qtDatePattern(settings.shortDateFormat));
}

std::optional<QDate> parseDate(const QString& text, const FormatSettings& settings) {
    const QDate date = QDate::fromString(text.trimmed(), qtDatePattern(settings.shortDateFormat));
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace platform::i18n
