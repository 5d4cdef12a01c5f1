/*
 * Writes numbers and dates as text, and reads dates back, with the separators and date pattern of
 * a FormatSettings. Settings live in two function-local statics: one set for the binary, which
 * setFormatSettings and ScopedFormatSettings replace, and a map of private sets keyed by a scope's
 * address, which is looked up first. Numbers become plain digits with a '.', and format then puts
 * the sign and separators around them.
 */
#include "platform/i18n/format_settings.h"

#include "platform/core/decimal_rounding.h"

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
// zeros. The module's numbers are extended-precision values written this way;
// one that a double holds exactly came from the database or a computation in
// double and is read as the decimal a double stands for.
constexpr int kExtendedDigits = 20;

// A value that survives the trip to double and back counts as a double: 0.5 does. 0.1L, where long
// double is the wider type, comes back changed and keeps 20 digits.
int significantDigits(long double value) {
    const auto narrow = static_cast<double>(value);
    return std::isfinite(narrow) && static_cast<long double>(narrow) == value ? platform::kDoubleDigits
                                                                              : kExtendedDigits;
}

// Digits of |value| with `decimals` decimals, '.' as separator, no sign.
std::string plainDigits(long double value, int decimals) {
    return platform::roundedDecimalDigits(value, decimals, significantDigits(value));
}

// Looks at the rounded digits, so -0.001 with 2 decimals gives "0.00" and format leaves out the
// minus sign.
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
        // A separator goes where the digits left are a multiple of three: "1234567" gets one
        // before the 2 and the 5. The test on i keeps "123456" from starting with one.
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
    // A map's elements stay in place when others are added, so the returned reference outlives
    // later registrations.
    const auto own = privateSettings().find(scope);
    return own == privateSettings().end() ? current() : own->second;
}
void setPrivateFormatSettingsFor(const void* scope, const FormatSettings& settings) {
    privateSettings()[scope] = settings;
}
}  // namespace detail

void setFormatSettings(const FormatSettings& settings) { current() = settings; }

// Nested scopes must end in reverse order, because each puts back the copy it took here.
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
    // Qt reads 'm' as minutes and 'M' as months.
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
