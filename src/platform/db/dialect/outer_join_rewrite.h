#pragma once
#include "platform/db/dialect/sql_tree.h"

namespace platform::db::dialect {

// Turns the Oracle outer-join mark into ANSI joins, per SELECT (subqueries
// and the branches of UNION ALL and the like each on their own). In a SELECT
// whose FROM list is joined by commas, every top-level AND condition of the
// WHERE that holds "(+)" leaves the WHERE; the table it marks (alias.column(+))
// leaves the FROM list and comes back at its end as
//   LEFT JOIN <table> <alias> ON <condition without (+)> [AND <next condition>]
// The other conditions stay in the WHERE, so they still filter after the
// join as they did on the server. Throws DialectError for a mark it cannot
// place (not in a top-level AND condition, no table qualifier, unknown table).
void rewriteOuterJoins(Nodes& nodes);

}  // namespace platform::db::dialect
