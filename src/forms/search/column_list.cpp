/*
 * Builds the column choices of a search from a query's field names and keeps the selected index in
 * step when the ROWID entry is taken out.
 */
#include "forms/search/column_list.h"

#include "forms/sql/sql_lines.h"

namespace forms::search {

int listIndex(int oneBasedPosition, int count) {
    return oneBasedPosition >= 1 && oneBasedPosition <= count ? oneBasedPosition - 1 : -1;
}

bool isRowid(const std::string& fieldName) { return sql::asciiUpper(fieldName) == "ROWID"; }

ColumnList searchColumnList(const std::vector<std::string>& fieldNames, int defaultField, bool dropRowid) {
    ColumnList list{fieldNames, listIndex(defaultField, int(fieldNames.size()))};
    if (!dropRowid) return list;
    int rowid = -1;
    for (int i = 0; i < int(fieldNames.size()); ++i)
        if (isRowid(fieldNames[std::size_t(i)])) rowid = i;
    if (rowid < 0) return list;
    list.entries.erase(list.entries.begin() + rowid);
    // With entry 1 erased, a selection of 3 becomes 2, while 0 or -1 stays as it is.
    if (list.selected == rowid) list.selected = -1;
    else if (list.selected > rowid) --list.selected;
    return list;
}

}  // namespace forms::search
