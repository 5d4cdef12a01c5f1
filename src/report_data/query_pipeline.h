#pragma once
#include "platform/report/data_pipeline.h"

namespace platform::db {
class Query;
}

namespace report_data {

// Hands an open query's rows to a report. It does not open the query: the
// window that holds it does. first() stands on the first row, running the
// statement again only when this pipeline already walked the rows of the
// query's current run, so every generation walks the rows from the start and
// a run the window has just opened is read as it is, not run twice.
class QueryPipeline : public platform::report::DataPipeline {
public:
    explicit QueryPipeline(platform::db::Query& query) : query_(query) {}

    int columnCount() const override;
    QString columnName(int column) const override;
    bool first() override;
    bool next() override;
    QVariant value(int column) const override;

private:
    platform::db::Query& query_;
    long walkedRun_ = -1;  // the query's run whose rows next() moved through
};

}  // namespace report_data
