#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

namespace platform::report {

// The separators and names a format pattern is written with. A snapshot of the
// module's process-wide settings is taken once per report run, so one run
// never mixes two sets of separators.
struct FormatSymbols {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QStringList shortMonthNames;  // 12 entries, January first
    QStringList longMonthNames;
    QStringList shortDayNames;  // 7 entries, Sunday first
    QStringList longDayNames;

    // Brazilian Portuguese names and separators.
    static FormatSymbols brazilian();
    // The module's process-wide separators and short date format, with
    // Brazilian Portuguese names.
    static FormatSymbols fromProcessSettings();
};

}  // namespace platform::report
