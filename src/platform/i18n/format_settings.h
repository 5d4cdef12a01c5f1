#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace platform::i18n {

// Process-wide number and date formats of the module. Every number and date
// that is turned into text, or read back from text, without naming a format
// of its own uses these. Brazilian Portuguese by default.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    // Day "dd"/"d", month "mm"/"m", year "yyyy"/"yy", written as the module
    // writes its formats (not Qt's pattern letters).
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
};

const FormatSettings& formatSettings();
void setFormatSettings(const FormatSettings& settings);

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
QString formatFixed(long double value, int decimals);
// "1.234.567,89": the same with thousands separators.
QString formatGrouped(long double value, int decimals);

// The short date format as a Qt date pattern ("dd/MM/yyyy").
QString qtDatePattern(const QString& moduleFormat);
QString formatDate(const QDate& date);                       // short date format
std::optional<QDate> parseDate(const QString& text);         // short date format; nullopt when not a date

}  // namespace platform::i18n
