#pragma once
#include "platform/db/value.h"

#include <QAbstractTableModel>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
class Query;
}

namespace forms {

// The rows of an open query for a grid, fetched as the grid shows them: the
// query reads forward, the model keeps every row read so far. Values may be
// changed in memory (ticks); nothing is written back to the database.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);

    void setQuery(platform::db::Query* query) { query_ = query; }
    platform::db::Query* query() const { return query_; }

    // Takes the columns and the first rows of the query as it stands now
    // (open or closed); call after every opening or closing.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Fetches until at least n rows are held or the query has no more; an
    // error of the database reaches the caller.
    bool fetchAtLeast(int n);
    void fetchAll();

    const std::vector<std::string>& fieldNames() const { return names_; }
    const platform::db::Value& value(int row, int column) const;
    void setValue(int row, int column, platform::db::Value value);

    // The text a grid cell shows for a value.
    static QString displayText(const platform::db::Value& value);

    static constexpr int kBatchSize = 256;

private:
    std::vector<std::vector<platform::db::Value>> readBatch(int count);
    void appendBatch();

    platform::db::Query* query_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::vector<platform::db::Value>> rows_;
    bool complete_ = true;
};

}  // namespace forms
