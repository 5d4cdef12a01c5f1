#pragma once
#include <QDateTime>
#include <QVariant>
#include <vector>

#include "platform/report/band_plan.h"

namespace platform::report {

using Row = std::vector<QVariant>;

// Two values are the same for group breaks and repeated values when both are
// null, or both are set and equal.
bool sameValue(const QVariant& a, const QVariant& b);

// A column's running sum: integers stay integers until a fraction arrives.
class RunningSum {
public:
    void add(const QVariant& value);
    void reset() { *this = RunningSum(); }
    QVariant value() const;

private:
    qint64 integer_ = 0;
    double real_ = 0;
    bool hasReal_ = false;
};

// What changes while a report is laid out: page number, sums, the last value
// printed by each field that suppresses repeated values.
struct RunState {
    QDateTime printDateTime;
    int pageNumber = 0;
    std::vector<RunningSum> sums;
    struct Repeat {
        bool printed = false;
        QVariant last;
    };
    std::vector<Repeat> repeats;

    void startGroup(const ReportPlan& plan, int group);
    void startPage(const ReportPlan& plan);
    void addRow(const ReportPlan& plan, const Row& row);
};

}  // namespace platform::report
