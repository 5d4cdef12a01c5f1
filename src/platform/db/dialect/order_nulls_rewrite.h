#pragma once
#include "platform/db/dialect/sql_tree.h"

namespace platform::db::dialect {

// The server sorts nulls after every value in ascending order and before
// them in descending order; SQLite does the opposite. Each ORDER BY term
// that does not say where its nulls go gets NULLS LAST (ascending) or NULLS
// FIRST (descending), at every nesting level, window orderings included.
void addServerNullOrdering(Nodes& nodes);

}  // namespace platform::db::dialect
