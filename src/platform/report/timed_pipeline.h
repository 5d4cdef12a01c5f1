#pragma once
#include <chrono>

#include "platform/report/data_pipeline.h"

namespace platform::report {

// Passes another pipeline's rows on and adds up the time spent waiting for
// them, so a run can tell the database's share from the layout's.
class TimedPipeline : public DataPipeline {
public:
    explicit TimedPipeline(DataPipeline& inner) : inner_(inner) {}

    int columnCount() const override { return inner_.columnCount(); }
    QString columnName(int column) const override { return inner_.columnName(column); }
    bool first() override {
        return timed([this] { return inner_.first(); });
    }
    bool next() override {
        ++rows_;
        return timed([this] { return inner_.next(); });
    }
    QVariant value(int column) const override { return inner_.value(column); }

    double fetchSeconds() const { return fetchSeconds_; }
    long rows() const { return rows_; }

private:
    template <class Step>
    bool timed(Step step) {
        const auto started = std::chrono::steady_clock::now();
        const bool more = step();
        fetchSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return more;
    }

    DataPipeline& inner_;
    double fetchSeconds_ = 0;
    long rows_ = 0;
};

}  // namespace platform::report
