#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace platform::report {

// The rows a report prints, walked once from the first to the last. Values
// arrive as QVariant: qint64, double, QString, QDate/QDateTime, QByteArray or
// null. Columns are found by name without regard to case.
class DataPipeline {
public:
    virtual ~DataPipeline() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Moves to the first row; false when there is none.
    virtual bool first() = 0;
    // Moves to the next row; false past the last one.
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;

    // The column's position, or -1.
    int columnIndex(const QString& name) const;
    // The column's position; throws std::invalid_argument naming the column
    // and the ones there are.
    int requireColumn(const QString& name) const;
};

// Rows held in memory: for tests and small data sets built by code.
class MemoryPipeline : public DataPipeline {
public:
    explicit MemoryPipeline(QStringList columns, std::vector<QVariantList> rows = {});

    void addRow(QVariantList row);
    int rowCount() const { return int(rows_.size()); }

    int columnCount() const override { return int(columns_.size()); }
    QString columnName(int column) const override { return columns_.value(column); }
    bool first() override;
    bool next() override;
    QVariant value(int column) const override;

private:
    QStringList columns_;
    std::vector<QVariantList> rows_;
    std::size_t current_ = 0;
};

}  // namespace platform::report
