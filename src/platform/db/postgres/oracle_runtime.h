#pragma once
// The server engine's Oracle-compatibility runtime: functions, operators and
// the one-row table DUAL that the translated SQL (dialect/oracle_to_postgres.h)
// calls where PostgreSQL spells a built-in otherwise or has none. They live
// in the schema public, which every session searches before pg_catalog so
// that its operators win over the built-in ones. A database the engine
// serves has them installed once, by its owner.

#include <string>

namespace platform::db::postgres {

// The statements that install (or replace) the runtime.
const std::string& oracleRuntimeSql();

}  // namespace platform::db::postgres
