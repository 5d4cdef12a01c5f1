/*
 * Adapts an open query to the report engine's row-by-row interface, remembering which run of the
 * query it has walked.
 */
#include "report_data/query_pipeline.h"

#include "platform/db/query.h"
#include "report_data/field_text.h"

#include <stdexcept>

namespace report_data {

namespace {
void requireOpen(const platform::db::Query& query) {
    if (!query.isOpen()) throw std::runtime_error("A consulta do relatório não está aberta.");
}
}  // namespace

int QueryPipeline::columnCount() const {
    requireOpen(query_);
    return query_.fieldCount();
}

QString QueryPipeline::columnName(int column) const { return QString::fromStdString(query_.fieldName(column)); }

bool QueryPipeline::first() {
    requireOpen(query_);
    // Restarts the query if next() has moved through this run, or if the query has left row 0 by
    // other means.
    if (walkedRun_ == query_.openCount() || query_.rowNumber() != 0) query_.first();
    // Forgets the walk, so a repeated first() with no next() between does not restart the query.
    walkedRun_ = -1;
    return !query_.eof();
}

bool QueryPipeline::next() {
    query_.next();
    walkedRun_ = query_.openCount();
    return !query_.eof();
}

QVariant QueryPipeline::value(int column) const { return toVariant(query_.fieldValue(column)); }

}  // namespace report_data
