#pragma once
#include "platform/report/data_pipeline.h"

namespace platform::db {
class Query;
}

namespace output {

// Hands an open query's rows to a report. It does not open the query: the
// window that holds it does. first() stands on the first row, running the
// statement again unless the query still stands there untouched, so every
// generation of the report walks the rows from the start.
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
    bool walked_ = false;  // next() ran since the query stood on its first row
};

}  // namespace output
