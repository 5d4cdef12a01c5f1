#pragma once
#include "platform/db/dialect/sql_tree.h"

namespace platform::db::dialect {

// The server's arithmetic on the embedded engine, at every nesting level:
// - a / b becomes ora_div(a, b): real division (7/2 is 3.5), and an error,
//   not NULL, for a zero divisor;
// - a + b and a - b become ora_add(a, b) and ora_sub(a, b): numbers add as
//   numbers; a date plus or minus a number is the date that many days later
//   or earlier (a fraction is a time of day: sysdate + 1/24 is an hour on);
//   a date minus a date is the number of days between them.
// The left operand of / is the whole run of * and / before it, and the
// right operand of + and - the whole run of * and / after it, so precedence
// and left-to-right order are the server's. Operands are those of
// operands.h; a || chain, rewritten before, is one operand. The operators
// inside a CASE ... END operand are rewritten too (see
// kMaxCaseOperandNesting). Throws DialectError when an operand is missing.
void rewriteArithmetic(Nodes& nodes);

}  // namespace platform::db::dialect
