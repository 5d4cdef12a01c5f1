#pragma once

struct sqlite3;

namespace platform::db::dialect {

// Registers on a connection the server built-ins that the translated SQL
// calls, with the server's behaviour:
// - upper(x), lower(x): Unicode-aware ('ção' -> 'ÇÃO'), in place of SQLite's
//   ASCII-only ones; a number converts to its text first, a date to the
//   session's text (dd/mm/yyyy, no time of day);
// - to_char(x) and to_char(x, format): numbers and dates (ISO texts) as text;
// - trunc(x) and trunc(x, format_or_digits): a date's day (or month, year,
//   hour, minute), a number cut toward zero;
// - round(x) and round(x, format_or_digits): the same units and places,
//   rounded half up (halves of numbers away from zero), in place of
//   SQLite's round, which ignores negative places;
// - decode(expr, search, result, ..., [default]): NULL matches NULL;
// - ora_concat(a, ...): what || gives (NULL as empty text, dates in the
//   session's text, numbers without ".0"; an empty result is NULL);
// - like(pattern, text[, escape]): the LIKE operator, case-sensitive as on
//   the server (SQLite's own ignores the case of ASCII letters); a date is
//   matched in the session's text;
// - ora_add(a, b), ora_sub(a, b), ora_div(a, b): +, - and / (real
//   division, date arithmetic in days; arithmetic_rewrite.h);
// - ora_add_sub('+-...', a, b, ...): a chain of + and -, one operator of
//   the text per operand after the first, left to right as ora_add and
//   ora_sub would nest it; ora_terms(a, b, ...) hands a list of operands
//   to it as one argument (lists in it are taken apart);
// - ora_date_literal(value, literal): a d/m/yyyy literal that meets a value,
//   as a date when the value is one (date_literal_rewrite.h);
// - substr(s, position[, length]): counted as the server counts (position 0
//   is the first character, a negative one counts from the end, an empty
//   result is NULL).
// Each is deterministic. Throws std::runtime_error when SQLite refuses a
// registration. ora_sysdate(), ora_user() and ora_set_role() belong to the
// engine, which registers them itself.
void registerOracleFunctions(sqlite3* db);

}  // namespace platform::db::dialect
