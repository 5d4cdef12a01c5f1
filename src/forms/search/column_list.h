#pragma once
#include <string>
#include <vector>

namespace forms::search {

// 0-based index of a 1-based position in a list of count entries; -1 (no
// selection) when the position is outside the list.
int listIndex(int oneBasedPosition, int count);

// The column list of a search dialog: the query's field names in field
// order, entry defaultField - 1 selected. With dropRowid, the last name that
// reads ROWID in upper case is then removed (the selection was applied
// before: it moves with its entry, or is lost when it was that entry).
struct ColumnList {
    std::vector<std::string> entries;
    int selected = -1;
};
ColumnList searchColumnList(const std::vector<std::string>& fieldNames, int defaultField, bool dropRowid);

bool isRowid(const std::string& fieldName);

}  // namespace forms::search
