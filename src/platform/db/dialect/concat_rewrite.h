#pragma once
#include "platform/db/dialect/sql_tree.h"

namespace platform::db::dialect {

// Rewrites each chain a || b || c into ora_concat(a, b, c), at every nesting
// level. On the server NULL concatenates as the empty text and a date shows
// in the session's date format; ora_concat does the same on the embedded
// engine. Operands are primaries: literals, placeholders, dotted names,
// function calls with their parentheses, parenthesised expressions and
// CASE ... END, each with an optional unary sign; || binds tighter than any
// other binary operator. Throws DialectError when an operand is missing.
void rewriteConcatenation(Nodes& nodes);

}  // namespace platform::db::dialect
