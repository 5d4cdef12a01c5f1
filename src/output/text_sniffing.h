#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace output {

// Reads a text as a number the way the module's number conversion does:
// blanks around it, an optional sign, digits with at most one decimal
// separator (the module's), an optional exponent ("1,5E3"). Thousands
// separators are not accepted. "00123" reads 123.
std::optional<double> readNumber(const QString& text, QChar decimalSeparator);
std::optional<double> readNumber(const QString& text);  // the module's separator

// Reads a text as a date in the module's short date format, as a day count:
// day, month and year in the format's order, separated by "/", with one or
// two digits for day and month and two or four for the year (two-digit
// years fall in 1950..2049), optionally followed by a time "hh:mm" or
// "hh:mm:ss".
std::optional<double> readDate(const QString& text);

}  // namespace output
