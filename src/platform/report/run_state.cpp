/*
 * Keeps the values that change from row to row while a report is laid out. RunState walks the sums
 * and repeats of the ReportPlan by index, so its own vectors must already have one entry for each
 * entry in the plan. Rows feed the sums, while group starts and page starts clear what the plan
 * ties to them.
 */
#include "platform/report/run_state.h"

#include <cmath>

namespace platform::report {

bool sameValue(const QVariant& a, const QVariant& b) {
    const bool aNull = a.isNull();
    const bool bNull = b.isNull();
    if (aNull || bNull) return aNull && bNull;
    return a == b;
}

void RunningSum::add(const QVariant& value) {
    if (value.isNull()) return;
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            integer_ += value.toLongLong();
            return;
        // Anything else is tried as a number, so the text "12.5" adds 12.5; what does not convert,
        // or is infinite or NaN, leaves the sum unchanged.
        default: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok && std::isfinite(number)) {
                real_ += number;
                hasReal_ = true;
            }
        }
    }
}

QVariant RunningSum::value() const {
    if (!hasReal_) return QVariant(integer_);
    // Integers 2 and 3 with a real 0.5 give 5.5; the two parts meet only here, so the integer part
    // is added up without rounding.
    return QVariant(real_ + double(integer_));
}

void RunState::startGroup(const ReportPlan& plan, int group) {
    for (std::size_t i = 0; i < plan.sums.size(); ++i)
        if (plan.sums[i].resetGroup == group) sums[i].reset();
    for (std::size_t i = 0; i < plan.repeats.size(); ++i)
        if (plan.repeats[i].reprintAfterGroup == group) repeats[i].printed = false;
}

void RunState::startPage(const ReportPlan& plan) {
    ++pageNumber;
    for (std::size_t i = 0; i < plan.repeats.size(); ++i)
        if (plan.repeats[i].reprintOnNewPage) repeats[i].printed = false;
}

void RunState::addRow(const ReportPlan& plan, const Row& row) {
    for (std::size_t i = 0; i < plan.sums.size(); ++i) sums[i].add(row[std::size_t(plan.sums[i].column)]);
}

}  // namespace platform::report
