/*
 * Adds an empty state to QDateEdit by reserving its minimum date, and converts between QDate and
 * day counts.
 */
#include "reports/r203/date_field.h"

#include "platform/core/day_count.h"
#include "platform/i18n/format_settings.h"

namespace {
// The lowest date the edit allows stands for "no date" and shows as a blank.
const QDate kEmpty(1753, 1, 1);
}  // namespace

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(platform::i18n::qtDatePattern(platform::i18n::formatSettings().shortDateFormat));
    setMinimumDate(kEmpty);
    // Qt shows this text when the date equals the minimum. It is a space because an empty string
    // turns the feature off.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    clearDate();
}

double DateField::date() const { return isEmpty() ? platform::kNoDate : platform::toDayCount(QDateEdit::date()); }

// A NaN also fails the comparison and clears the field.
void DateField::setDate(double days) {
    if (days > 0)
        QDateEdit::setDate(platform::dateFromDayCount(days));
    else
        clearDate();
}

void DateField::clearDate() { QDateEdit::setDate(kEmpty); }

bool DateField::isEmpty() const { return QDateEdit::date() <= kEmpty; }

QString DateField::dateText() const {
    return isEmpty() ? QString() : platform::i18n::formatDate(QDateEdit::date());
}
