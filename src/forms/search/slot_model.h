#pragma once
#include "forms/search/report_slots.h"

#include <QAbstractTableModel>

namespace forms {
class QueryModel;
}

namespace forms::search {

// The multi-select grid's view of the query's rows: eleven slot columns
// bound to fields by a SlotLayout. The tick slot shows a check box that
// stores 1 (ticked) or 0 in the SEL field, in memory only.
class SlotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SlotModel(QueryModel& source, QObject* parent = nullptr);

    void setLayout(const SlotLayout& layout);
    const SlotLayout& slotLayout() const { return layout_; }
    void setTickHeaderCleared(bool cleared) { tickHeaderCleared_ = cleared; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The text a slot shows for a row ("" when the slot is unbound).
    QString slotText(int row, int slot) const;
    bool ticked(int row) const;
    void setTicked(int row, bool ticked);

private:
    QueryModel& source_;
    SlotLayout layout_;
    bool tickHeaderCleared_ = false;
};

}  // namespace forms::search
