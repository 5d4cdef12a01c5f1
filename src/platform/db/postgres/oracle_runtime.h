#pragma once
// The server engine's Oracle-compatibility runtime: functions, operators and
// the one-row table DUAL that the translated SQL (dialect/oracle_to_postgres.h)
// calls where PostgreSQL spells a built-in otherwise or has none, or gives
// another answer. They live in the schema public, which every session
// searches before pg_catalog so that they win over the built-ins of the same
// name. A database the engine serves has them installed once, by its owner.
//
// - a value as text where text is wanted (||, UPPER, LOWER, LIKE, SUBSTR,
//   one-argument TO_CHAR): a number without trailing zeros and without a
//   zero before the point (".5"), a date in the session's date format,
//   dd/mm/yyyy, without its time;
// - LIKE and NOT LIKE with a number or a date on the left;
// - SUBSTR counting as the server counts (position 0 is 1, a negative one
//   counts from the end, nothing left is NULL);
// - TRUNC and ROUND of dates with a format (DD, MM, YYYY, HH, MI and their
//   synonyms) and of numbers to a number of digits, halves away from zero,
//   a double taken as the decimal of its 15 significant digits;
// - date arithmetic in days (date - date, date + number, date - number).
// Every function is PARALLEL SAFE.

#include <string>

namespace platform::db::postgres {

inline constexpr const char* kRuntimeSchema = "ora_compat";
// The only path every session and routine resolves names through.
inline constexpr const char* kSessionSearchPath = "ora_compat, pg_catalog";

// The statements that install (or replace) the runtime.
const std::string& oracleRuntimeSql();

}  // namespace platform::db::postgres
