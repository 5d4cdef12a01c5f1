#pragma once
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/report/format_symbols.h"
#include "platform/report/number_format.h"

namespace platform::report {

class DateTimePattern;

// The text of a value without a pattern, by its type: integers without
// decimals, floating-point numbers with the fewest decimals that show them
// (up to 15 significant digits), dates in the short date format, date-times
// with the time when it is not midnight, text as it is, null as nothing.
QString defaultText(const QVariant& value, const FormatSymbols& symbols);

// A display pattern bound to a field: a number pattern for numbers, a
// date-time pattern for dates; empty means the default conversion. Text that
// holds an ISO date ("2024-01-15", "2024-01-15 08:30:00") or a number written
// with a '.' is formatted as that date or number.
class ValueFormat {
public:
    ValueFormat() = default;
    explicit ValueFormat(const QString& pattern);

    QString apply(const QVariant& value, const FormatSymbols& symbols) const;
    const QString& pattern() const { return pattern_; }
    bool isEmpty() const { return pattern_.isEmpty(); }

private:
    QString pattern_;
    // Both read once from the pattern.
    std::shared_ptr<const NumberFormat> number_;
    std::shared_ptr<const DateTimePattern> date_;
};

}  // namespace platform::report
