#pragma once
#include <chrono>

#include "platform/report/data_pipeline.h"

namespace platform::report {

// Passes another pipeline's rows on and adds up the time spent waiting for
// them, so a run can tell the database's share from the layout's.
class TimedPipeline : public DataPipeline {
public:
    explicit TimedPipeline(DataPipeline& inner) : m_inner(inner) {}

    int columnCount() const override { return m_inner.columnCount(); }
    QString columnName(int column) const override { return m_inner.columnName(column); }
    bool first() override { return timed([this] { return m_inner.first(); }); }
    bool next() override {
        ++m_rows;
        return timed([this] { return m_inner.next(); });
    }
    QVariant value(int column) const override { return m_inner.value(column); }

    double fetchSeconds() const { return m_fetchSeconds; }
    long rows() const { return m_rows; }

private:
    template <class Step>
    bool timed(Step step) {
        const auto started = std::chrono::steady_clock::now();
        const bool more = step();
        m_fetchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return more;
    }

    DataPipeline& m_inner;
    double m_fetchSeconds = 0;
    long m_rows = 0;
};

}  // namespace platform::report
