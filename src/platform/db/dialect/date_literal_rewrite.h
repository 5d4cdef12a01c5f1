#pragma once
#include "platform/db/dialect/sql_tree.h"

namespace platform::db::dialect {

// The session reads a text in its date format, d/m/yyyy or dd/mm/yyyy, as a
// date where the text meets a date: compared with it (=, <>, !=, ^=, <, <=,
// >, >=, on either side), as an end of BETWEEN, or in an IN list. There such
// a literal becomes ora_date_literal(value, 'literal'), which gives the ISO
// date when the value it meets is a date and the literal unchanged
// otherwise; the value's expression is written twice. A literal anywhere
// else (a concatenation, a call's argument, a format model) stays text.
// Run after rewriteArithmetic, so each compared value is one operand.
void rewriteDateLiterals(Nodes& nodes);

}  // namespace platform::db::dialect
