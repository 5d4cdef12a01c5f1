#pragma once
#include "platform/db/dialect/sql_tree.h"

namespace platform::db::dialect {

// The server's arithmetic on the embedded engine, at every nesting level:
// - a / b becomes ora_div(a, b): real division (7/2 is 3.5), and an error,
//   not NULL, for a zero divisor;
// - a + b and a - b become ora_add(a, b) and ora_sub(a, b): numbers add as
//   numbers; a date plus or minus a number is the date that many days later
//   or earlier (a fraction is a time of day: sysdate + 1/24 is an hour on);
//   a date minus a date is the number of days between them;
// - a chain of more + and - (a + b - c ...) becomes one flat call,
//   ora_add_sub('+-', a, b, c), evaluated left to right with the same steps.
//   SQLite takes at most 127 arguments in a call and nests calls only some
//   30 deep, so a longer chain hands its operands over in lists,
//   ora_add_sub('+-...', ora_terms(a, b, ...), ora_terms(...), ...), lists
//   of lists beyond 127 lists: a sum of 10,000 terms nests two calls deep.
// The left operand of / is the whole run of * and / before it, and the
// right operand of + and - the whole run of * and / after it, so precedence
// and left-to-right order are the server's. Operands are those of
// operands.h; a || chain, rewritten before, is one operand. The operators
// inside a CASE ... END operand are rewritten too (see
// kMaxCaseOperandNesting). Throws DialectError when an operand is missing
// or the calls would nest deeper than kMaxDepth. The operators' texts of
// ora_add_sub live in arena.
void rewriteArithmetic(Nodes& nodes, TextArena& arena);

}  // namespace platform::db::dialect
