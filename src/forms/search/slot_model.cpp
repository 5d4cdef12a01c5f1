/*
 * Presents the rows of a QueryModel under a fixed set of slot columns. The layout maps each slot
 * to a field index, with -1 for an unbound slot; reads go through that map to the source, and
 * ticks are written back into it. The model keeps no rows of its own: it repeats the source's
 * reset, insert and change signals to its views, so the source must outlive it.
 */
#include "forms/search/slot_model.h"

#include "forms/data/query_model.h"

#include <stdexcept>

namespace forms::search {

SlotModel::SlotModel(QueryModel& source, QObject* parent) : QAbstractTableModel(parent), source_(source) {
    // Until setLayout is called, all slots are unbound and show nothing.
    layout_.slotField.fill(-1);
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // Qt requires begin and end calls in pairs around the change, so both source signals are
    // relayed. Row numbers are the same in both models.
    connect(&source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(&source_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&source_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        // Field and slot numbers differ, and one field may fill several slots, so the change is
        // reported for the whole width of the rows.
        emit dataChanged(index(from.row(), 0), index(to.row(), kSlotCount - 1));
    });
}

void SlotModel::setLayout(const SlotLayout& layout) {
    // A reset, because a new layout can change the headings, flags and contents of all columns at
    // once.
    beginResetModel();
    layout_ = layout;
    endResetModel();
}

int SlotModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : source_.rowCount(); }
int SlotModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kSlotCount; }

bool SlotModel::canFetchMore(const QModelIndex& parent) const { return source_.canFetchMore(parent); }
// The rows fetched are announced by the source's insert signals, which the constructor relays.
void SlotModel::fetchMore(const QModelIndex& parent) { source_.fetchMore(parent); }

QString SlotModel::slotText(int row, int slot) const {
    const int field = slot >= 0 && slot < kSlotCount ? layout_.slotField[std::size_t(slot)] : -1;
    // A layout may name a field the current query does not have; that reads as empty text, as does
    // a row out of range.
    if (field < 0 || field >= source_.columnCount() || row < 0 || row >= source_.rowCount()) return {};
    return QueryModel::displayText(source_.value(row, field));
}

// Compares the shown text, so null, 0 or any other value counts as not ticked.
bool SlotModel::ticked(int row) const { return slotText(row, kTickSlot) == QLatin1String("1"); }

void SlotModel::setTicked(int row, bool on) {
    if (layout_.selectionField < 0) throw std::runtime_error("The query has no SEL column to tick");
    // Writes to selectionField, while ticked reads the field bound to the tick slot; the box shows
    // what was stored only if the layout gives both the same field.
    source_.setValue(row, layout_.selectionField, platform::db::Value(std::int64_t(on ? 1 : 0)));
}

QVariant SlotModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (index.column() == kTickSlot) {
        if (role == Qt::CheckStateRole && layout_.slotField[kTickSlot] >= 0)
            return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        // No display text for the tick slot, or the stored 1 or 0 would be drawn beside the box.
        return {};
    }
    const int field = layout_.slotField[std::size_t(index.column())];
    if (field < 0) return {};
    return source_.data(source_.index(index.row(), field), role);
}

bool SlotModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != kTickSlot || role != Qt::CheckStateRole) return false;
    // Qt::Checked is 2, while the field stores 1. A value of 2 therefore stores 1, and 0 or the
    // partial state 1 stores 0.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags SlotModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without a selection field the box cannot be clicked, which keeps views away from the
    // exception in setTicked.
    if (index.column() == kTickSlot && layout_.selectionField >= 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant SlotModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kSlotCount) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    if (section == kTickSlot && tickHeaderCleared_) return QString();
    const int field = layout_.slotField[std::size_t(section)];
    // The source may have fewer fields than the layout expects; the heading is then empty.
    if (field < 0 || field >= int(source_.fieldNames().size())) return QString();
    return QString::fromStdString(source_.fieldNames()[std::size_t(field)]);
}

}  // namespace forms::search
