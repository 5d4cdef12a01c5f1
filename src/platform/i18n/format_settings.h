#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace platform::i18n {

// Number and date formats. Every number and date that is turned into text,
// or read back from text, without naming a format of its own uses these.
// Brazilian Portuguese by default. This library is static: each binary that
// links it (the module library, a program, a test) keeps its own settings,
// so what a host sets for itself never reaches the module loaded into it.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    // Day "dd"/"d", month "mm"/"m", year "yyyy"/"yy", written as the module
    // writes its formats (not Qt's pattern letters).
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
};

namespace detail {
// One of these per program or library: a hidden symbol is never shared
// between a program and the libraries it loads.
__attribute__((visibility("hidden"))) inline const char formatScopeTag = 0;
const FormatSettings& formatSettingsFor(const void* scope);
void setPrivateFormatSettingsFor(const void* scope, const FormatSettings& settings);
}  // namespace detail

// The settings in force for the calling program or library: its private
// ones when it set any, else its binary's.
__attribute__((visibility("hidden"))) inline const FormatSettings& formatSettings() {
    return detail::formatSettingsFor(&detail::formatScopeTag);
}
// The calling binary's settings.
void setFormatSettings(const FormatSettings& settings);
// Settings for the calling program or library only: a module loaded into a
// host keeps its formats without changing the host's.
__attribute__((visibility("hidden"))) inline void setPrivateFormatSettings(const FormatSettings& settings) {
    detail::setPrivateFormatSettingsFor(&detail::formatScopeTag, settings);
}

// RAII: installs settings for a scope and puts the previous ones back.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& settings);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    FormatSettings previous_;
};

// "1234567,89": fixed notation with exactly `decimals` decimals, no
// thousands separators, the decimal separator of the settings; at most 20
// significant digits, zeros after them.
QString formatFixed(long double value, int decimals, const FormatSettings& settings);
// "1.234.567,89": the same with thousands separators.
QString formatGrouped(long double value, int decimals, const FormatSettings& settings);

// The short date format as a Qt date pattern ("dd/MM/yyyy").
QString qtDatePattern(const QString& moduleFormat);
QString formatDate(const QDate& date, const FormatSettings& settings);  // short date format
// Short date format; nullopt when not a date.
std::optional<QDate> parseDate(const QString& text, const FormatSettings& settings);

// The same with the caller's settings.
__attribute__((visibility("hidden"))) inline QString formatFixed(long double value, int decimals) {
    return formatFixed(value, decimals, formatSettings());
}
__attribute__((visibility("hidden"))) inline QString formatGrouped(long double value, int decimals) {
    return formatGrouped(value, decimals, formatSettings());
}
__attribute__((visibility("hidden"))) inline QString formatDate(const QDate& date) {
    return formatDate(date, formatSettings());
}
__attribute__((visibility("hidden"))) inline std::optional<QDate> parseDate(const QString& text) {
    return parseDate(text, formatSettings());
}

}  // namespace platform::i18n
