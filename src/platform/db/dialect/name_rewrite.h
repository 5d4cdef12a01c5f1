#pragma once
#include "platform/db/dialect/sql_tree.h"

#include <set>
#include <string>

namespace platform::db::dialect {

struct NameRewriteConfig {
    const std::set<std::string>& routines;       // lower-case dotted names
    const std::set<std::string>& sessionTables;  // lower-case schema.table
    const std::string& sessionSchema;            // where those tables live on the connection
    TextArena& arena;                            // keeps the texts written in
};

// The rewrites of single names and literals, at every nesting level:
// - a dotted routine name (2 or 3 parts) becomes a call of its registered
//   function, with "()" added when the text calls it without parentheses;
// - schema.table of a session-private table becomes sessionSchema.table;
// - SYSDATE becomes ora_sysdate(), the bare keyword USER ora_user();
// - NVL( becomes coalesce(;
// - the empty text literal '' becomes NULL, as the server holds no empty text.
void rewriteNames(Nodes& nodes, const NameRewriteConfig& config);

// The name that starts at nodes[i], an identifier: part, '.', part, ...
struct DottedName {
    std::size_t last = 0;  // the index of its last part
    std::size_t parts = 1;
    bool followedByDot = false;  // a part that is not a plain name follows: not the whole name
    std::string lowered;         // the parts in lower case, joined by '.'
};
DottedName dottedNameAt(const Nodes& nodes, std::size_t i);

// A name that becomes a call of function, while a level is rebuilt: appends
// function to out, with "()" unless parentheses follow nodes[last] (the
// name's last part) already.
void appendCallOf(Nodes& out, std::string_view function, const Nodes& nodes, std::size_t last);

// Lower case with each '.' replaced by '_': the SQLite function that stands
// for a server routine ("APP.PKG_SALES.GET_COMPANY" ->
// "app_pkg_sales_get_company").
std::string routineFunctionName(std::string_view dottedName);

}  // namespace platform::db::dialect
