/*
 * Finds columns by name for any pipeline and implements the one that keeps its rows in memory. The
 * lookups rest only on the virtual columnCount and columnName, while MemoryPipeline walks its rows
 * with a single index that first() resets and next() advances.
 */
#include "platform/report/data_pipeline.h"

#include <stdexcept>

namespace platform::report {

int DataPipeline::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DataPipeline::requireColumn(const QString& name) const {
    const int index = columnIndex(name);
    if (index >= 0) return index;
    QStringList names;
    for (int i = 0; i < columnCount(); ++i) names << columnName(i);
    throw std::invalid_argument("A coluna \"" + name.toStdString() + "\" não existe nos dados do relatório (colunas: " +
                                names.join(QStringLiteral(", ")).toStdString() + ").");
}

MemoryPipeline::MemoryPipeline(QStringList columns, std::vector<QVariantList> rows) : columns_(std::move(columns)) {
    for (QVariantList& row : rows) addRow(std::move(row));
}

void MemoryPipeline::addRow(QVariantList row) {
    // Each row must match the columns in number, which lets value() use one column index for all
    // rows. The constructor adds its rows through here for the same check.
    if (row.size() != columns_.size())
        throw std::invalid_argument("Linha com " + std::to_string(row.size()) + " valores para " +
                                    std::to_string(columns_.size()) + " colunas.");
    rows_.push_back(std::move(row));
}

bool MemoryPipeline::first() {
    current_ = 0;
    return !rows_.empty();
}

bool MemoryPipeline::next() {
    // The index stops at rows_.size(), so further calls keep returning false and value() gives a
    // null QVariant there.
    if (current_ < rows_.size()) ++current_;
    return current_ < rows_.size();
}

QVariant MemoryPipeline::value(int column) const {
    if (current_ >= rows_.size()) return {};
    return rows_[current_].value(column);
}

}  // namespace platform::report
