/*
 * Copies the rows of a forward-reading query into memory in batches and serves them to a view.
 * reload() takes the column names and the first batch; later batches come through appendBatch(),
 * whether the view scrolls or code calls fetchAtLeast() or fetchAll(). complete_ records that
 * there is nothing left to read and ends all fetching. The query is only pointed to, so it must
 * outlive its use here, and moving its cursor elsewhere would make the model miss rows.
 */
#include "forms/data/query_model.h"

#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "report_data/field_text.h"

#include <QFont>
#include <stdexcept>

namespace forms {

using platform::db::Value;
using platform::db::ValueKind;

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryModel::reload() {
    beginResetModel();
    names_.clear();
    rows_.clear();
    // Stays true for a missing or closed query, so the empty model never asks for more.
    complete_ = true;
    if (query_ && query_->isOpen()) {
        // The names come before the first batch because readBatch() takes its column count from
        // them.
        for (int i = 0; i < query_->fieldCount(); ++i) names_.push_back(query_->fieldName(i));
        complete_ = query_->eof();
        rows_ = readBatch(kBatchSize);
    }
    endResetModel();
}

// Reads from where the cursor stands and leaves it on the first unread row. A result of 600 rows
// arrives as 256, 256 and 88, and the last call sets complete_.
std::vector<std::vector<Value>> QueryModel::readBatch(int count) {
    std::vector<std::vector<Value>> batch;
    if (!query_ || !query_->isOpen()) {
        complete_ = true;
        return batch;
    }
    const int columns = int(names_.size());
    for (int n = 0; n < count && !query_->eof(); ++n) {
        std::vector<Value> row;
        row.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) row.push_back(query_->field(c));
        batch.push_back(std::move(row));
        query_->next();
    }
    complete_ = query_->eof();
    return batch;
}

// Rows have no children in a table, so a valid parent gets a count of zero.
int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(names_.size()); }

bool QueryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !complete_; }

void QueryModel::appendBatch() {
    if (complete_) return;
    std::vector<std::vector<Value>> batch;
    try {
        // Reading is finished before the insertion is announced, so an error here leaves the rows
        // and the view in step.
        batch = readBatch(kBatchSize);
    } catch (...) {
        complete_ = true;  // a cursor that failed reads no further
        throw;
    }
    if (batch.empty()) return;
    const int first = int(rows_.size());
    // The last index is inclusive: 88 rows arriving after 512 are announced as 512 to 599. An
    // empty batch has no such range, hence the return above.
    beginInsertRows({}, first, first + int(batch.size()) - 1);
    for (auto& row : batch) rows_.push_back(std::move(row));
    endInsertRows();
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    // Called by the view while it scrolls: an error goes to the error handler.
    platform::ui::guarded(this, [this] { appendBatch(); });
}

// Works in whole batches, so asking for 300 rows of a long result leaves 512 held. False means the
// query ended before n rows.
bool QueryModel::fetchAtLeast(int n) {
    while (int(rows_.size()) < n && !complete_) appendBatch();
    return int(rows_.size()) >= n;
}

void QueryModel::fetchAll() {
    while (!complete_) appendBatch();
}

const Value& QueryModel::value(int row, int column) const {
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(names_.size()))
        throw std::out_of_range("Row " + std::to_string(row) + ", column " + std::to_string(column) +
                                " is outside the query's result");
    return rows_[std::size_t(row)][std::size_t(column)];
}

// The change lives only in rows_, so the next reload() discards it.
void QueryModel::setValue(int row, int column, Value v) {
    value(row, column);  // range check
    rows_[std::size_t(row)][std::size_t(column)] = std::move(v);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

QString QueryModel::displayText(const Value& v) { return report_data::fieldText(v); }

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= int(names_.size())) return {};
    const Value& v = rows_[std::size_t(index.row())][std::size_t(index.column())];
    switch (role) {
        case Qt::DisplayRole:
            return displayText(v);
        case Qt::TextAlignmentRole: {
            // Alignment follows the kind of each single value, not a type for the whole column.
            const bool number = v.kind() == ValueKind::Integer || v.kind() == ValueKind::Float;
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(names_.size())) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(names_[std::size_t(section)]);
    return {};
}

}  // namespace forms
